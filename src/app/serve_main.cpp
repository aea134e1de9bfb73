// The web server's program: `planet-events serve ARGS` runs it with ARGS.
#include <string>
#include <vector>

#include "platform/console.hpp"
#include "server/serve.hpp"

int main(int argc, char** argv)
{
    pe::EnsureStandardDescriptors();
    return pe::RunServe(std::vector<std::string>(argv + 1, argv + argc));
}
