/*
 * Gathers a process's owner, executable, name, architecture and start time from its /proc folder,
 * and offers two helpers for ELF headers and file URLs. The facts come from separate reads, during
 * which the process may exit, so the required ones are checked at the end before anything is
 * returned. The start time combines the process's ticks since boot with the machine's boot time.
 */
#include "platform/desktop/x11/ProcessFacts.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::desktop {

namespace {

std::string procPath(int pid, const char* entry) {
    return "/proc/" + std::to_string(pid) + "/" + entry;
}

std::optional<std::string> link(const std::string& path) {
    std::array<char, 4096> buffer;
    ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size() - 1);
    // Covers both failure and an empty target. readlink writes no terminating zero, so the string
    // is built from the returned length.
    if (length <= 0) {
        return std::nullopt;
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// The btime line holds the boot time in seconds since 1970, the base to which a process's start
// ticks are added.
std::optional<long long> bootTime() {
    std::ifstream stat("/proc/stat");
    for (std::string line; std::getline(stat, line);) {
        if (line.starts_with("btime ")) {
            return std::stoll(line.substr(6));
        }
    }
    return std::nullopt;
}

// Field 22 of /proc/PID/stat, in clock ticks since boot. The command (field 2) may hold spaces
// and parentheses, so the fields are counted from its last ')'.
std::optional<unsigned long long> startTicks(int pid) {
    std::ifstream file(procPath(pid, "stat"));
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    // The first field after the command is number 3, so counting starts there. A text that ends
    // before field 22 yields nothing.
    for (int index = 3; index <= 22 && fields >> field; ++index) {
        if (index == 22) {
            return std::stoull(field);
        }
    }
    return std::nullopt;
}

std::optional<double> launchSeconds(int pid) {
    auto ticks = startTicks(pid);
    auto boot = bootTime();
    long perSecond = sysconf(_SC_CLK_TCK);
    if (!ticks || !boot || perSecond <= 0) {
        return std::nullopt;
    }
    // Integer division drops the part of a second. With a boot time of 1700000000, 12345 ticks at
    // 100 per second add 123, giving 1700000123.
    return static_cast<double>(*boot + static_cast<long long>(*ticks / perSecond));
}

} // namespace

std::optional<ProcessFacts> ProcessFacts::read(int pid) {
    if (pid <= 0) {
        return std::nullopt;
    }
    struct stat status {};
    if (stat(procPath(pid, "").c_str(), &status) != 0) {
        return std::nullopt;
    }
    ProcessFacts facts;
    facts.pid = pid;
    facts.owner = status.st_uid;
    // Stays empty when the link cannot be read, as for a kernel thread; that alone does not reject
    // the process.
    facts.executablePath = link(procPath(pid, "exe"));
    std::ifstream comm(procPath(pid, "comm"));
    if (std::string name; std::getline(comm, name)) {
        facts.command = name;
    }
    // The executable as the process sees it, even when its file was replaced or deleted since.
    facts.architecture = elfArchitecture(procPath(pid, "exe"));
    facts.launchDate = launchSeconds(pid);
    // Gone while being read: what was read may belong to nobody.
    if (!facts.command || !facts.launchDate) {
        return std::nullopt;
    }
    return facts;
}

int elfArchitecture(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, 20> header{};
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size()) || header[0] != 0x7f ||
        header[1] != 'E' || header[2] != 'L' || header[3] != 'F') {
        return 0;
    }
    bool bigEndian = header[5] == 2;
    // The machine number is two bytes at offset 18, in the byte order that byte 5 announces. The
    // little-endian bytes 0x3E 0x00 give 62, which becomes abi64 | 7.
    unsigned machine = bigEndian ? (header[18] << 8) | header[19] : (header[19] << 8) | header[18];
    constexpr int abi64 = 0x01000000;
    switch (machine) {
    case 3: // EM_386
        return 7;
    case 62: // EM_X86_64
        return abi64 | 7;
    case 40: // EM_ARM
        return 12;
    case 183: // EM_AARCH64
        return abi64 | 12;
    case 20: // EM_PPC
        return 18;
    case 21: // EM_PPC64
        return abi64 | 18;
    default:
        return 0;
    }
}

// Works byte by byte, so a space becomes "%20" and a UTF-8 "é" becomes "%C3%A9". A literal '%' is
// encoded too, as "%25", which keeps it from being read as an escape.
std::string fileURL(const std::string& path, bool directory) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // The unsigned type keeps bytes above 127 positive, so that c >> 4 stays a valid index into
    // hex.
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     std::string_view("/-._~!$&'()*+,;=:@").find(static_cast<char>(c)) !=
                         std::string_view::npos;
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 0xF];
        }
    }
    if (directory && !url.ends_with('/')) {
        url += '/';
    }
    return url;
}

} // namespace platform::desktop
