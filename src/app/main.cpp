#include <string>
#include <vector>

#include "cli/batch.hpp"
#include "cli/dialog.hpp"
#include "platform/console.hpp"
#include "server/serve.hpp"

int main(int argc, char** argv)
{
    pe::EnsureStandardDescriptors();
    if (argc <= 1) return pe::RunProgram();
    if (std::string(argv[1]) == "serve") return pe::RunServe(std::vector<std::string>(argv + 2, argv + argc));
    return pe::RunBatch(std::vector<std::string>(argv + 1, argv + argc));
}
