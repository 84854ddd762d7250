/*
 * Checks an address, records it and passes it to a launcher chosen at compile time. open() runs
 * isOpenable() first, so a refused address is neither recorded nor launched, and a headless run
 * stops after the record and a log line. launchOpener() reports nothing back, so open() returns
 * true even when the opener fails to start.
 */
#include "platform/services/WebPages.h"

#include <cctype>
#include <cerrno>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/core/Runtime.h"

namespace dig {

namespace {
constexpr std::string_view kHttp = "http://";
constexpr std::string_view kHttps = "https://";
#ifndef __EMSCRIPTEN__
constexpr const char* kOpener = "xdg-open";
#endif

// Only `s` is lowered, so `prefix` must already be lower case.
bool startsWithIgnoringCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
} // namespace

bool WebPages::isOpenable(std::string_view url) {
    size_t rest = 0;
    if (startsWithIgnoringCase(url, kHttps)) rest = kHttps.size();
    else if (startsWithIgnoringCase(url, kHttp)) rest = kHttp.size();
    else return false;
    if (rest >= url.size() || url[rest] == '/') return false; // no host
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up pass; the unsigned cast keeps them from counting as negative.
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool WebPages::open(std::string_view url) {
    Log& log = runtime().log();
    if (!isOpenable(url)) {
        log.write("web page refused: only http and https addresses are opened");
        return false;
    }
    const std::string address(url);
    requested_.push_back(address);
    if (runtime().config().headless) {
        log.write("web page: " + address);
        return true;
    }
    launchOpener(address);
    return true;
}

#ifdef __EMSCRIPTEN__
// In a browser the page opens a new tab itself; the address goes over as a string, never as script.
void WebPages::launchOpener(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
}
#else
// Two forks so the opener is adopted by init and never lingers as a zombie of the game.
void WebPages::launchOpener(const std::string& url) {
    const pid_t child = ::fork();
    if (child < 0) {
        runtime().log().write("web page: cannot start the opener");
        return;
    }
    if (child == 0) {
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            char* const argv[] = {const_cast<char*>(kOpener), const_cast<char*>(url.c_str()), nullptr};
            ::execvp(kOpener, argv);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // The first child exits right after its own fork, so this wait is short; a signal interrupting
    // it repeats the call.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

#endif

} // namespace dig
