// The sinkhole executable: a window, or --headless on virtual time for QA.

#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"
#if defined(__EMSCRIPTEN__)
#include "app/WebHost.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = sh::app::ParseOptions(args, error);
    // Bad arguments exit with 2, the same status Run gives for unusable inputs.
    if (!options) {
        std::fprintf(stderr, "sinkhole: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(sh::app::HelpText().c_str(), stdout);
        return 0;
    }
#if defined(__EMSCRIPTEN__)
    // A 0 here means only that the browser took over the loop; the run's final status is logged
    // when it ends, not returned.
    return sh::app::RunInBrowser(*options);
#else
    return sh::app::Run(*options);
#endif
}
