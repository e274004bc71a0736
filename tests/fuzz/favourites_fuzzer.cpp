// The favourites answer, and the body the app writes from what it read: that body must read back as
// the same favourites (an entry passed over, as the same entry passed over again), and write the same
// bytes again.
#include "model/favouritable.h"
#include "fuzz/fuzz_input.h"

#include <QJsonDocument>

#include <cstdio>
#include <cstdlib>

namespace {

// Stops with what went wrong and the body that was written, for the report.
void require(bool condition, const char* what, const QByteArray& written)
{
    if (condition)
        return;
    std::fprintf(stderr, "%s\nthe body written:\n%s\n", what, written.constData());
    std::abort();
}

QByteArray body(const QList<model::Favouritable>& list)
{
    return QJsonDocument(model::toJsonArray(list)).toJson(QJsonDocument::Indented);
}

// Equal in everything the body carries; "order" is always written as 1.
bool sameOnTheWire(const model::Favouritable& sent, const model::Favouritable& read)
{
    using namespace model;
    if (sent.index() != read.index())
        return false;
    if (const auto* a = std::get_if<FavouriteAddress>(&sent)) {
        const auto& b = std::get<FavouriteAddress>(read);
        return a->label == b.label && a->type == b.type && a->address == b.address &&
               a->coordinate.latitude == b.coordinate.latitude &&
               a->coordinate.longitude == b.coordinate.longitude && a->id == b.id && b.order == 1;
    }
    if (const auto* a = std::get_if<UnreadFavourite>(&sent))
        return a->entry == std::get<UnreadFavourite>(read).entry;
    const auto& a = std::get<FavouriteTransport>(sent);
    const auto& b = std::get<FavouriteTransport>(read);
    return a.label == b.label && a.type == b.type && a.id == b.id && a.favouriteRoutes == b.favouriteRoutes &&
           b.order == 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto first = model::decodeFavouritableResults(fuzz::bytes(data, size));
    fuzz::describe(first);
    if (!first.ok())
        return 0;

    const QByteArray written = body(first.value());
    const auto second = model::decodeFavouritableResults(written);
    require(second.ok(), "the written favourites body does not read back", written);
    require(second->size() == first->size(), "the written favourites body reads back another count", written);
    for (qsizetype i = 0; i < first->size(); ++i)
        require(sameOnTheWire(first->at(i), second->at(i)), "a favourite reads back changed", written);
    require(body(second.value()) == written, "the favourites read back write another body", written);
    return 0;
}
