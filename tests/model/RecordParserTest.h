#pragma once

#include <QObject>

// Record constructors over server JSON: defaults for missing and mistyped
// values, the folding of shared activities, 64-bit sizes, event times.
class RecordParserTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void Readers_data();
    void Readers();
    void HostileBodiesGiveDefaults_data();
    void HostileBodiesGiveDefaults();
    void OrganizationFields();
    void MemberOrganization_data();
    void MemberOrganization();
    void MemberDefaults();
    void ActivityKinds_data();
    void ActivityKinds();
    void ActivityDefaults();
    void FileAndMediaSizes_data();
    void FileAndMediaSizes();
    void MeetingIdIsText();
    void UploadTicketDomain_data();
    void UploadTicketDomain();
    void ReportActivityInfo();
    void FavoEntity_data();
    void FavoEntity();
    void FavoSetGroupDetail();
    void GroupEventTimes_data();
    void GroupEventTimes();
    void Pages_data();
    void Pages();
    void CommentFromJson();
};
