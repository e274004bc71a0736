/*
 * Carries one answer as status, body and content type, with helpers that build JSON and error
 * answers; a reply from either helper has no entity tag until one is set.
 */
#pragma once

#include "wire_format.h"

#include <QByteArray>
#include <QJsonDocument>

namespace sample {

struct HttpReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    // Sent as "ETag" when not empty.
    QByteArray entityTag{};

    static HttpReply json(const QJsonDocument& document, int status = 200)
    {
        return {status, document.toJson(QJsonDocument::Compact), "application/json"};
    }
    static HttpReply error(int status, const QString& title, const QString& detail)
    {
        return {status, wire::errorBody(title, detail), "application/json"};
    }
};

} // namespace sample
