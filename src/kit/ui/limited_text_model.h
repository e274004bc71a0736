#pragma once

#include "rx/store_property.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kit {

// A text that editing keeps at most `limit` characters long (characters as the reader sees them, not
// code units). A longer text stays for one turn of the main loop and then goes back to the text it
// replaced, so a paste that would pass the limit is refused whole rather than cut.
class LimitedTextModel : public QObject, public rx::ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The map screen makes the nickname model")

    // When set, an editor built anew keeps the current text instead of filling it from its item.
    RX_PROPERTY(bool, shouldkeepPrevious, setShouldkeepPrevious, false)
    RX_PROPERTY_CUSTOM_SETTER(QString, text, setText, storeText)
    Q_PROPERTY(int limit READ limit CONSTANT)

public:
    explicit LimitedTextModel(int limit, QObject* parent = nullptr);
    ~LimitedTextModel() override;

    int limit() const { return m_limit; }
    void setText(const QString& text);

    // The number of user-perceived characters of a text.
    static int characterCount(const QString& text);

private:
    const int m_limit;
};

} // namespace kit
