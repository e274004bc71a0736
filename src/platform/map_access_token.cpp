/*
 * Keeps one token for the whole process in a function-local static, created on first use.
 */
#include "platform/map_access_token.h"

namespace platform {

namespace {

QString& storedToken()
{
    static QString token;
    return token;
}

} // namespace

QString MapAccessToken::defaultToken()
{
    return storedToken();
}

void MapAccessToken::setDefaultToken(const QString& token)
{
    storedToken() = token;
}

} // namespace platform
