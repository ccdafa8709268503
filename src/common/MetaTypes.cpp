#include "MetaTypes.h"

#include "model/QiniuUploadParameter.h"
#include "model/VLActivity.h"
#include "model/VLBullet.h"
#include "model/VLGroupMessagePair.h"
#include "model/VLMediaRecords.h"
#include "model/VLNoticeDisplayEntry.h"
#include "model/VLNoticeMessage.h"
#include "model/VLOrgMember.h"
#include "model/VLOrganization.h"
#include "model/VLReport.h"
#include "model/VLSocketClientConnectState.h"

#include <QMetaType>
#include <QVector>

void RegisterMetaTypes()
{
    // The two records kept in settings as QVariant values need their stream
    // operators; stored sessions hold exactly these names.
    qRegisterMetaType<VLOrganization>("VLOrganization");
    qRegisterMetaTypeStreamOperators<VLOrganization>("VLOrganization");
    qRegisterMetaType<VLOrgMember>("VLOrgMember");
    qRegisterMetaTypeStreamOperators<VLOrgMember>("VLOrgMember");

    // Types that queued signals carry across threads, by the names the
    // signatures spell.
    qRegisterMetaType<VLActivity>("VLActivity");
    qRegisterMetaType<VLBullet>("VLBullet");
    qRegisterMetaType<VLReport>("VLReport");
    qRegisterMetaType<VLMultimedia>("VLMultimedia");
    qRegisterMetaType<QiniuUploadParameter>("QiniuUploadParameter");
    qRegisterMetaType<VLGroupMessagePair>("VLGroupMessagePair");
    qRegisterMetaType<QVector<VLGroupMessagePair>>("QVector<VLGroupMessagePair>");
    qRegisterMetaType<VLNoticeMessage>("VLNoticeMessage");
    qRegisterMetaType<QVector<VLNoticeMessage>>("QVector<VLNoticeMessage>");
    qRegisterMetaType<VLNoticeDisplayEntry>("VLNoticeDisplayEntry");
    qRegisterMetaType<QVector<VLNoticeDisplayEntry>>("QVector<VLNoticeDisplayEntry>");
    qRegisterMetaType<VLSocketClientConnectState>("VLSocketClientConnectState");
}
