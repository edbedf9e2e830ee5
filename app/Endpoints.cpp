#include "app/Endpoints.h"

namespace lumiqo {
namespace {

ServiceEndpoints& Current()
{
    static ServiceEndpoints endpoints = ServiceEndpoints::ForHosts(u"" LUMIQO_SEARCH_HOST, u"" LUMIQO_PLAYER_HOST);
    return endpoints;
}

}  // namespace

const ServiceEndpoints& Endpoints() { return Current(); }

void UseEndpoints(const ServiceEndpoints& endpoints) { Current() = endpoints; }

QString SearchAddressFor(const QString& songName)
{
    return QString::fromStdU16String(SearchAddress(Endpoints(), songName.toStdU16String()));
}

bool SearchAddressFits(const QString& songName)
{
    return std::size_t(SearchAddressFor(songName).size()) <= kMaxAddressLength;
}

QString PlayerAddressFor(const QString& songPageAddress)
{
    return QString::fromStdU16String(PlayerAddress(Endpoints(), songPageAddress.toStdU16String()));
}

}  // namespace lumiqo
