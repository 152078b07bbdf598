/*
 * Finds the executable's path by the means each platform offers and returns its parent folder. An
 * empty path from that lookup stands for failure and sends the caller on to its fallbacks.
 */
#include "CustomDTCClient/program_folder.h"

#include "lib/constants.h"

#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace custom_dtc_client {

namespace {

std::filesystem::path executable_path() {
    std::error_code ec;
#if defined(_WIN32)
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        // A path that was cut fills the whole buffer, so only a shorter length is complete;
        // otherwise the buffer doubles, from 260 to 520 to 1040 characters.
        if (length < buffer.size()) return std::filesystem::path(std::wstring(buffer.data(), length));
        buffer.resize(buffer.size() * 2);
    }
#elif defined(__APPLE__)
    std::uint32_t size = 0;
    // Without room for the path this call only sets size to the bytes needed.
    _NSGetExecutablePath(nullptr, &size);
    std::vector<char> buffer(size + 1);
    if (_NSGetExecutablePath(buffer.data(), &size) != 0) return {};
    // On an error canonical returns an empty path, so ec needs no check here.
    return std::filesystem::canonical(buffer.data(), ec);
#else
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : path;
#endif
}

}  // namespace

std::filesystem::path program_folder() {
    if (auto path = executable_path(); !path.empty()) return path.parent_path();
    std::error_code ec;
    const auto& arguments = lib::process_arguments();
    if (!arguments.empty() && !arguments.front().empty()) {
        auto absolute = std::filesystem::absolute(arguments.front(), ec);
        if (!ec) return absolute.parent_path();
    }
    auto here = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path(".") : here;
}

}  // namespace custom_dtc_client
