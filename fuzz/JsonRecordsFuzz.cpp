// The record types read from the API server's JSON replies: every record
// constructor on the reply's object (and on each element of an array reply),
// the paged lists, and the readers of array replies.
#include "model/GroupEventRegistration.h"
#include "model/OrgMemberRules.h"
#include "model/QiniuUploadParameter.h"
#include "model/VLActivity.h"
#include "model/VLAtMemberInfo.h"
#include "model/VLComment.h"
#include "model/VLFavo.h"
#include "model/VLFavoGroupDetail.h"
#include "model/VLGroupEvent.h"
#include "model/VLGroupInfo.h"
#include "model/VLMediaRecords.h"
#include "model/VLOrgMember.h"
#include "model/VLOrganization.h"
#include "model/VLPage.h"
#include "model/VLUserInfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>

namespace {

template <typename... Records>
void ReadAs(const QJsonObject& object)
{
    // Each record is made and dropped; ASan and UBSan watch the reads.
    (void)std::initializer_list<int>{(Records(object), 0)...};
}

void ReadObject(const QJsonObject& object)
{
    ReadAs<VLActivity, VLAtMemberInfo, VLAuthor, VLComment, VLFavo, VLFavoGroup, VLFavoGroupDetail, VLFile,
           VLGroupEvent, VLGroupInfo, VLGroupMember, VLImage, VLInnerLink, VLInnerLinkTarget, VLMeeting,
           VLMultimedia, VLOrgMember, VLOrganization, VLSurvey, VLUserInfo, VLActivityPage, VLCommentPage>(
        object);
    ParseQiniuUploadParameter(object);
    ReadPaymentState(object);
    RegistrationTime(object);
    RegistrationOtherInfo(object);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
    if (document.isObject()) {
        ReadObject(document.object());
    } else if (document.isArray()) {
        const QJsonArray array = document.array();
        org_members::OrderedByType(array);
        VLOrgMember member;
        VLOrganization organization;
        org_members::FindMembership(array, 202, &member, &organization);
        IdentityName(array, 3);
        FindChargeRecord(array, QJsonObject());
        for (const QJsonValue& element : array)
            ReadObject(element.toObject());
    }
    return 0;
}
