#pragma once

#include "model/decoded.h"
#include "model/json_reader.h"

#include <QByteArrayView>

#include <utility>

namespace model {

// A map region's answer, parsed once where it arrives and read in place by the map's readers, which
// look for the features themselves and pass over what they cannot use. Copies share the parsed
// document. The kind only keeps the stop and the parking answers apart.
template <class Kind>
class RegionAnswer {
public:
    // Bytes that are not JSON, or whose top level is not an object or a list, fail with badJson.
    static Decoded<RegionAnswer> parse(QByteArrayView bytes)
    {
        try {
            return RegionAnswer(json::HeldAnswer(bytes));
        } catch (DecodingError& error) {
            return std::move(error);
        }
    }

    json::Element root() const { return m_answer.root(); }

private:
    explicit RegionAnswer(json::HeldAnswer answer)
        : m_answer(std::move(answer))
    {
    }

    json::HeldAnswer m_answer;
};

// The public-transport stops of a region.
using StopsAnswer = RegionAnswer<struct StopsAnswerKind>;
// The car parks and on-street parking of an area.
using ParkingAnswer = RegionAnswer<struct ParkingAnswerKind>;

} // namespace model
