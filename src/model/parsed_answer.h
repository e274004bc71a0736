#pragma once

#include "model/json_reader.h"

namespace model::json {

// One answer read with this thread's parser: the one way the app parses JSON. Throws badJson for bytes
// that are not JSON or whose top level is not an object or an array. Its values live while it does
// and until the next parse on this thread; when it goes, the buffers of a large answer are given back.
class ParsedAnswer {
public:
    explicit ParsedAnswer(QByteArrayView bytes);
    ~ParsedAnswer();
    ParsedAnswer(const ParsedAnswer&) = delete;
    ParsedAnswer& operator=(const ParsedAnswer&) = delete;

    Element root() const { return m_root; }

private:
    qsizetype m_size;
    Element m_root;
};

} // namespace model::json
