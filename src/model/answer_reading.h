#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

// Help for record readers that make many texts at once.
namespace model::json {

// The texts of one record, made in one allocation where they are ASCII (others are made one by one):
// a record's texts are made and dropped together. Each is an ordinary QString; changing one copies
// it out first.
void textsTogether(const std::string_view* texts, QString* out, size_t count);

} // namespace model::json
