#pragma once

#include <QByteArray>

#include <algorithm>
#include <cstdio>

namespace bench {

// Takes `--density=N` (the share of the dense city's car parks served) out of the command line before the
// benchmark library reads the rest. False, with the reason on stderr, for a density that is no number
// above 0; `density` keeps its value where the option is not given.
inline bool takeDensityOption(int& argc, char** argv, double& density, const char* program)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (!arg.startsWith("--density="))
            continue;
        bool ok = false;
        density = arg.mid(int(sizeof("--density=") - 1)).toDouble(&ok);
        if (!ok || density <= 0) {
            std::fprintf(stderr, "%s: --density takes a number above 0\n", program);
            return false;
        }
        std::copy(argv + i + 1, argv + argc + 1, argv + i);
        --argc;
        --i;
    }
    return true;
}

} // namespace bench
