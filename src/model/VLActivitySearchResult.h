#pragma once

#include "VLActivity.h"

#include <QJsonObject>
#include <QString>

// One hit of the server's activity search: the activity, what kind of index
// found it, and the text in which the server marked the match.
struct VLActivitySearchResult {
    VLActivitySearchResult() = default;
    explicit VLActivitySearchResult(const QJsonObject& json);

    VLActivity activity;
    QString index_type;
    QString matched;
};
