#pragma once

#include <QMutex>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlEngine>
#include <QSet>
#include <QString>

namespace testsupport {

// The QML documents an engine reads while this lives, by file name. The engine asks on the thread
// that reads each document, its loader's or the main one.
class DocumentsRead final : public QQmlAbstractUrlInterceptor {
public:
    explicit DocumentsRead(QQmlEngine& engine)
        : m_engine(engine)
    {
        m_engine.addUrlInterceptor(this);
    }
    ~DocumentsRead() override { m_engine.removeUrlInterceptor(this); }
    DocumentsRead(const DocumentsRead&) = delete;
    DocumentsRead& operator=(const DocumentsRead&) = delete;

    QUrl intercept(const QUrl& url, DataType type) override
    {
        if (type == QmlFile) {
            QMutexLocker lock(&m_mutex);
            m_names.insert(url.fileName());
        }
        return url;
    }
    bool contains(const QString& name) const
    {
        QMutexLocker lock(&m_mutex);
        return m_names.contains(name);
    }

private:
    QQmlEngine& m_engine;
    mutable QMutex m_mutex;
    QSet<QString> m_names;
};

} // namespace testsupport
