#pragma once

#include "kit/ui/banner_type.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace kit::Banner {

// What the banner strip shows; the banner store builds it each time the view reads it.
struct BannerDataModel {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(bool showsCloseIcon READ showsCloseIcon)
    Q_PROPERTY(QUrl infoIcon READ infoIcon)
    Q_PROPERTY(QUrl buttonIcon READ buttonIcon)

public:
    QString title;
    QString detail;
    BannerType type = BannerType::close;
    std::function<void()> buttonAction;

    bool showsCloseIcon() const { return type == BannerType::close; }
    QUrl infoIcon() const;
    QUrl buttonIcon() const;
};

} // namespace kit::Banner
