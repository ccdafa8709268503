/*
 * Copies the report, its presenter and its document into one protobuf message, converting each
 * QString to UTF-8.
 */
#include "ReportContext.h"

eduproto::CONTEXT BuildReportContext(const VLReport& report, const VLUserInfo& presenter)
{
    eduproto::CONTEXT context;
    context.set_activityid(report.id);
    context.set_groupid(report.group);
    // The mutable_ calls create the nested message inside context, which owns it; the pointers
    // must not be deleted.
    eduproto::Client* author = context.mutable_activityauthor();
    author->set_userid(presenter.id);
    author->set_nickname(presenter.nickname.toStdString());
    // The presenter's nickname serves as the alias too.
    author->set_alias(presenter.nickname.toStdString());
    author->set_portraitqc(presenter.portrait_qc.toStdString());
    eduproto::FILE* file = context.mutable_file();
    file->set_id(report.file.id);
    file->set_name(report.file.name.toStdString());
    file->set_size(static_cast<qint32>(report.file.size));
    file->set_hash(report.file.checksum.toStdString());
    const QiniuUploadParameter& ticket = report.file.upload_parameter;
    file->set_url(QString(ticket.domain + QLatin1Char('/') + ticket.key).toStdString());
    return context;
}
