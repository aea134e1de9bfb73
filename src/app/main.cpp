#include <string>
#include <vector>

#include "cli/batch.hpp"
#include "cli/dialog.hpp"
#include "platform/console.hpp"

int main(int argc, char** argv)
{
    pe::EnsureStandardDescriptors();
    if (argc <= 1) return pe::RunProgram();
    return pe::RunBatch(std::vector<std::string>(argv + 1, argv + argc));
}
