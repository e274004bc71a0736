#pragma once

#include <QString>

#include <utility>

namespace platform {

// A transport failure: the request got no HTTP answer. Codes follow the usual URL-loading codes.
struct UrlError {
    enum Code : int {
        Unknown = -1,
        Cancelled = -999,
        BadUrl = -1000,
        TimedOut = -1001,
        UnsupportedUrl = -1002,
        CannotFindHost = -1003,
        CannotConnectToHost = -1004,
        NetworkConnectionLost = -1005,
        HttpTooManyRedirects = -1007,
        ResourceUnavailable = -1008,
        NotConnectedToInternet = -1009,
        BadServerResponse = -1011,
        SecureConnectionFailed = -1200,
        ServerCertificateUntrusted = -1202,
        DataLengthExceedsMaximum = -1103,
    };

    static constexpr const char* domain = "LumraURLErrorDomain";

    int code = Unknown;
    QString description;

    explicit UrlError(int c = Unknown)
        : code(c)
        , description(describe(c))
    {
    }
    UrlError(int c, QString text)
        : code(c)
        , description(std::move(text))
    {
    }

    bool isCancelled() const { return code == Cancelled; }
    // The answer passed the client's body limit: the same request meets the same limit again, so it is
    // never worth another try.
    bool isAnswerTooLarge() const { return code == DataLengthExceedsMaximum; }
    // The usual wording for a code.
    static QString describe(int code);

    friend bool operator==(const UrlError&, const UrlError&) = default;
};

} // namespace platform
