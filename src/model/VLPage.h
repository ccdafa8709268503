#pragma once

#include "VLActivity.h"
#include "VLComment.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

// The server's paged list envelope ("count", "next", "previous", "results").
template <typename Element>
struct VLPage {
    VLPage() = default;
    explicit VLPage(const QJsonObject& json)
        : count(json.value(QLatin1String("count")).toInt(0)),
          next(json.value(QLatin1String("next")).toString()),
          previous(json.value(QLatin1String("previous")).toString())
    {
        const QJsonArray array = json.value(QLatin1String("results")).toArray();
        results.reserve(array.size());
        for (const QJsonValue& element : array)
            results.append(Element(element.toObject()));
    }

    int count = 0;     // elements over all pages
    QString next;      // empty on the last page
    QString previous;  // empty on the first page
    QVector<Element> results;
};

using VLActivityPage = VLPage<VLActivity>;
using VLCommentPage = VLPage<VLComment>;

// Ten comments a page.
inline int CommentPageCount(int count)
{
    return count > 0 ? count / 10 + (count % 10 != 0 ? 1 : 0) : 0;
}
