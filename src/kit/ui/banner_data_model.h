#pragma once

#include "kit/ui/banner_type.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace kit {
class LumraBannerStore;
}

namespace kit::Banner {

// What the banner strip shows, built from a store each time the view reads it.
struct BannerDataModel {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(bool showsCloseIcon READ showsCloseIcon)
    Q_PROPERTY(QUrl infoIcon READ infoIcon)
    Q_PROPERTY(QUrl buttonIcon READ buttonIcon)

public:
    BannerDataModel() = default;
    // The store's texts, or the generic ones; its type, or retry with an action and close without.
    explicit BannerDataModel(const LumraBannerStore& alerStore);

    QString title;
    QString detail;
    BannerType type = BannerType::close;
    std::function<void()> buttonAction;

    bool showsCloseIcon() const { return type == BannerType::close; }
    QUrl infoIcon() const;
    QUrl buttonIcon() const;
};

} // namespace kit::Banner
