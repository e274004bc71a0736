#pragma once

#include "model/broken_text_entries.h"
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
    // Bytes that are not JSON, or whose top level is not an object or a list, fail with badJson. The
    // parser refuses a whole answer for one lone surrogate escape: the features holding one are passed
    // over with a console line each, and the rest read.
    static Decoded<RegionAnswer> parse(QByteArrayView bytes)
    {
        try {
            return RegionAnswer(json::HeldAnswer(bytes));
        } catch (DecodingError& error) {
            if (error.kind != DecodingError::Kind::badJson)
                return std::move(error);
            const auto mended = BrokenTextEntries::withoutThem(bytes);
            if (!mended)
                return std::move(error);
            try {
                RegionAnswer answer(json::HeldAnswer(mended->bytes));
                BrokenTextEntries::printPassedOver(mended->passedOver);
                return answer;
            } catch (DecodingError&) {
                return std::move(error);
            }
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
