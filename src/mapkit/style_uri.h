#pragma once

#include <QString>
#include <optional>

namespace mapkit {

// The address of a bundled style, "lumra://styles/<name>". Only well-formed addresses make one.
class StyleUri {
public:
    static std::optional<StyleUri> fromString(const QString& text);

    static StyleUri standardLight();
    static StyleUri standardDark();
    static StyleUri cyclingLight();
    static StyleUri cyclingDark();

    const QString& toString() const { return m_text; }
    const QString& name() const { return m_name; }
    // Where the style document lives among the compiled-in resources.
    QString resourcePath() const;

    friend bool operator==(const StyleUri& a, const StyleUri& b) { return a.m_text == b.m_text; }

private:
    StyleUri(QString text, QString name)
        : m_text(std::move(text))
        , m_name(std::move(name))
    {
    }
    QString m_text;
    QString m_name;
};

} // namespace mapkit
