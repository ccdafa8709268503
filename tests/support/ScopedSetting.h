#pragma once

#include <QString>
#include <QVariant>

namespace vltest {

// Gives a key of the client's settings a value (an invalid one removes it)
// for as long as it lives, then puts back what was there. An empty key
// changes nothing.
class ScopedSetting {
public:
    ScopedSetting(const QString& key, const QVariant& value);
    ~ScopedSetting();
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    QString key_;
    QVariant previous_;
};

}  // namespace vltest
