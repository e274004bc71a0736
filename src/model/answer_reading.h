#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

// What a record reader may know of the answer it reads (see json::ParsedAnswer).
namespace model::json {

// Whether an answer is being read on this thread.
bool isReadingAnswer();
// Runs fn once the values of the answer being read are gone (when its ParsedAnswer goes, or a new
// parse starts; at once when none is being read): a cache of what was read from the answer is cleared
// this way, so it holds nothing between answers.
void whenAnswerDone(void (*fn)());

// The texts of one record, made in one allocation where they are ASCII (others are made one by one):
// a record's texts are made and dropped together. Each is an ordinary QString; changing one copies
// it out first.
void textsTogether(const std::string_view* texts, QString* out, size_t count);

} // namespace model::json
