#pragma once

#include "backend/answer_decoder.h"
#include "backend/favourites_data_source.h"
#include "rx/just.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>

namespace apptest {

// The favourites endpoint: it keeps what is saved and answers every load with it, at once.
struct FavouriteSources final : backend::FavouritesDataSource {
    QJsonArray stored;
    QList<QJsonArray> saved;

    rx::Publisher<QList<model::Favouritable>, backend::BackendError> fetchFavourites() override
    {
        return backend::AnswerDecoder::favourites(
            rx::Just<QByteArray, backend::BackendError>(QJsonDocument(stored).toJson()));
    }
    rx::Publisher<rx::Unit, backend::BackendError>
    saveFavourites(const QList<model::Favouritable>& favourites) override
    {
        stored = model::toJsonArray(favourites);
        saved.append(stored);
        return rx::Just<rx::Unit, backend::BackendError>(rx::Unit());
    }
};

} // namespace apptest
