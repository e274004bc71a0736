/*
 * Serves short HTML pages from a table built at compile time. A lookup by path picks an entry,
 * which is escaped and wrapped in one fixed page frame on every request. Nothing is cached or
 * changed between calls, so they may come in any order.
 */
#include "web_pages.h"

#include <array>

namespace sample {

namespace {

struct Page {
    const char* path;
    const char* title;
    // The frame prints exactly three paragraphs. An entry with a fourth does not compile, while
    // one with fewer leaves null pointers that come out as empty <p> elements.
    std::array<const char*, 3> paragraphs;
};

// Sample texts: enough to read as the page it stands for, nothing binding.
constexpr std::array<Page, 3> pages{{
    {"/pages/legal/terms",
     "Terms of use",
     {"These sample terms stand in for the real ones while the app runs against the sample backend.",
      "Departure times, journeys and car-park prices come from invented sample data around the "
      "edition's city. Do not plan a real trip with them.",
      "Your favourites and sign-in details stay on this computer, in the sample backend's data folder."}},
    {"/pages/legal/privacy",
     "Privacy notice",
     {"This sample notice stands in for the real one while the app runs against the sample backend.",
      "The sample backend keeps the phone numbers, favourites and locations it is sent in its own data "
      "folder on this computer, and sends nothing anywhere else.",
      "Delete that folder to forget everything it kept."}},
    {"/pages/faq",
     "Frequently asked questions",
     {"Where do the departures come from? From the sample backend's timetable of an invented city.",
      "How do I sign in? Enter any phone number: the sample backend prints the code it sends on its "
      "console.",
      "Why is the map plain? No map tiles are bundled: the map draws the sample city's own streets."}},
}};

// Turns <, >, & and double quotes into entities, so table texts are written as plain text and
// can't contain markup of their own.
QByteArray escaped(const char* text)
{
    return QString::fromUtf8(text).toHtmlEscaped().toUtf8();
}

QByteArray html(const Page& page)
{
    // The style sets no colours, so the color-scheme line alone lets the viewer pick a light or
    // dark look.
    QByteArray body = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                      "<meta name=\"color-scheme\" content=\"light dark\"><title>" +
                      escaped(page.title) +
                      "</title><style>body{font-family:sans-serif;margin:0;padding:16px 20px;line-height:1.5}"
                      "h1{font-size:1.4em}</style></head><body><h1>" +
                      escaped(page.title) + "</h1>";
    for (const char* paragraph : page.paragraphs)
        body += "<p>" + escaped(paragraph) + "</p>";
    return body + "</body></html>\n";
}

} // namespace

std::optional<HttpReply> WebPages::page(const QString& path)
{
    for (const Page& candidate : pages) {
        // The whole path must match, case included: "/pages/faq" is found, "/pages/faq/" is not
        // and gives nullopt.
        if (path == QLatin1String(candidate.path))
            return HttpReply{200, html(candidate), "text/html; charset=utf-8"};
    }
    return std::nullopt;
}

} // namespace sample
