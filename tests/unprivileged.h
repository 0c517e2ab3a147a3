// Tests of file permissions run as root too (as CI runs them), where permissions stop nobody: the
// program under test then runs as the user nobody, through util-linux's setpriv.
#pragma once

#include <string>
#include <vector>

inline const char SETPRIV[] = "/usr/bin/setpriv";

// The command that runs program, which that user must be able to reach, as the user nobody.
inline std::vector<std::string> as_nobody(const std::string &program)
{
    return {SETPRIV, "--reuid=65534", "--regid=65534", "--clear-groups", program};
}
