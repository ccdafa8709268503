#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <time.h>

namespace vltest {

// Runs the local time of this process in another zone (an IANA name such as
// "Asia/Shanghai") while the object lives, and puts the earlier zone back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const QByteArray& zone)
        : had_zone_(qEnvironmentVariableIsSet("TZ")), saved_zone_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (had_zone_)
            qputenv("TZ", saved_zone_);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool had_zone_;
    QByteArray saved_zone_;
};

}  // namespace vltest
