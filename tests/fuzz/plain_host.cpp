// Hosts in brackets: accepted exactly when inet_pton reads an IPv6 address
// there, with an optional port of 1 to 65535 after it.
#include "core/MusicService.h"
#include "tests/fuzz/FuzzInput.h"

#include <arpa/inet.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // Bytes as they come: inet_pton reads C strings, so a NUL ends the text.
    std::string address(reinterpret_cast<const char*>(data), size);
    address = address.substr(0, address.find('\0'));
    const std::u16string host = u"[" + std::u16string(address.begin(), address.end()) + u"]";
    in6_addr parsed;
    const bool valid = inet_pton(AF_INET6, address.c_str(), &parsed) == 1;
    fuzz::Check(lumiqo::IsPlainHost(host) == valid, "bracketed host read otherwise than inet_pton reads it");
    if (valid) {
        fuzz::Check(lumiqo::IsPlainHost(host + u":80"), "valid address refused with a port");
        fuzz::Check(!lumiqo::IsPlainHost(host + u":0"), "port 0 accepted");
    }
    return 0;
}
