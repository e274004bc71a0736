#pragma once

#include "backend/answer_decoder.h"
#include "backend/favourites_data_source.h"
#include "rx/fail.h"
#include "rx/just.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>

#include <optional>

namespace apptest {

// The favourites endpoint: it keeps what is saved and answers every load with it, at once; while
// refusing is set, it refuses every save with that status.
struct FavouriteSources final : backend::FavouritesDataSource {
    QJsonArray stored;
    QList<QJsonArray> saved;
    std::optional<int> refusing;

    rx::Publisher<QList<model::Favouritable>, backend::BackendError> fetchFavourites() override
    {
        return backend::AnswerDecoder::favourites(
            rx::Just<QByteArray, backend::BackendError>(QJsonDocument(stored).toJson()));
    }
    rx::Publisher<rx::Unit, backend::BackendError>
    saveFavourites(const QList<model::Favouritable>& favourites) override
    {
        if (refusing)
            return rx::Fail<rx::Unit, backend::BackendError>(
                backend::APIError::statusCode(backend::StatusCodeError(*refusing, std::nullopt)));
        stored = model::toJsonArray(favourites);
        saved.append(stored);
        return rx::Just<rx::Unit, backend::BackendError>(rx::Unit());
    }
};

} // namespace apptest
