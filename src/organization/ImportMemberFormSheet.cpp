// The member import's two sheet actions: reading a member sheet, on the
// thread pool, into the import list, all of it chosen, and writing the
// template.
#include "common/AliveGuard.h"
#include "organization/ImportMemberForm.h"
#include "organization/MemberSheet.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/SearchBar.h"
#include "widgets/list/ListForm.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

void ImportMemberForm::OnBatchImportButtonClicked()
{
    const AliveGuard guard{this};
    const QString path = FileDialogHelper::GetOpenFileName(this, QStringLiteral("选择文件"),
                                                           QStringLiteral("表格文件(*.xlsx *.xls)"));
    // The picker ran a loop: the form may be gone, or wait for its members
    // again, or read another sheet.
    if (!guard || path.isEmpty() || !batch_import_button_->isEnabled()) {
        return;
    }
    ReadSheet(path);
}

void ImportMemberForm::ReadSheet(const QString& path)
{
    const quint64 ticket = sheet_read_.Issue();
    reading_sheet_ = true;
    UpdateEntry();
    // The watcher goes with the form; the read then ends unheard.
    auto* watcher = new QFutureWatcher<QVector<VLOrgMember>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, ticket]() {
        watcher->deleteLater();
        // A read that a reset has dropped since changes nothing.
        if (!sheet_read_.Answers(ticket)) {
            return;
        }
        reading_sheet_ = false;
        UpdateEntry();
        ShowSheetMembers(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(member_sheet::ReadMembers, path));
}

void ImportMemberForm::ShowSheetMembers(const QVector<VLOrgMember>& people)
{
    if (people.isEmpty()) {
        MessageBoxForm::ShowToast(QStringLiteral("未读取到有效的数据，请检查表格格式是否与要求一致！"));
        return;
    }
    cellphone_number_search_bar_->line_edit()->clear();
    ClearImportList();
    ShowListedState(true);
    for (const VLOrgMember& person : people) {
        import_member_list_.insert(person.phone, person);
        import_phone_list_.append(person.phone);
    }
    // Everyone who may be chosen is, as their rows come.
    select_all_member_button_->setChecked(true);
    ShowImportMemberList();
}

void ImportMemberForm::OnDownloadTemplateButtonClicked()
{
    const AliveGuard guard{this};
    const QString folder = FileDialogHelper::GetExistingDirectory(this, QStringLiteral("选择下载位置"));
    if (!guard || folder.isEmpty()) {
        return;
    }
    const QString path = QDir(folder).filePath(member_sheet::kTemplateFileName);
    if (!member_sheet::WriteTemplate(path)) {
        MessageBoxForm::ShowToast(QStringLiteral("保存模板失败，请重试"));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    MessageBoxForm::ShowToast(QStringLiteral("模板已保存，正在尝试打开"));
}
