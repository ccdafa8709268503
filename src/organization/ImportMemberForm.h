#pragma once

#include "model/VLOrgMember.h"
#include "model/VLOrganization.h"
#include "network/RequestTicket.h"
#include "widgets/InputLock.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

class ImportMemberItemWidget;
class MemberItemWidget;
class ListForm;
class ListFormCustomWidget;
class ListFormItemWidget;
class QCheckBox;
class QLabel;
class QNetworkReply;
class QPushButton;
class SearchBar;

// Adds people to an organisation by mobile number. The left half lists the
// people to choose from: one typed number, looked up on the server, or every
// person of an .xlsx sheet; people who already belong to the organisation are
// greyed out. The chosen people gather on the right above the organisation's
// current members, and "确认导入" sends them in one request naming the
// organisation and its main circle. Until the current members are known the
// form takes no number and no sheet, so nobody is chosen against a list that
// a late answer would replace. A sheet is read on the thread pool and
// listed a slice at a time; until it is listed, the form takes no number and
// no other sheet, and its sheet button says so. Every showing starts afresh,
// dropping a read or a listing still running.
class ImportMemberForm : public QWidget {
    Q_OBJECT

public:
    explicit ImportMemberForm(QWidget* parent = nullptr);
    ~ImportMemberForm() override;

    void SetOrganization(const VLOrganization& organization) { organization_ = organization; }
    const VLOrganization& organization() const { return organization_; }

    void Reset();
    // Rows for the listed phones, each person who may be chosen chosen, and
    // one look-up of them all. The rows come a slice per turn of the event
    // loop, so that the window goes on with a sheet of thousands; until the
    // last, the sheet button says the sheet is loading and the list's
    // operations and the import wait.
    void ShowImportMemberList();
    void CheckSelectAllButtonState();

    // The people chosen for import, by phone.
    const QMap<QString, VLOrgMember>& selected_members() const { return selected_member_list_; }

public slots:
    void OnGetOrgMemberListRequestFinished();
    void OnCellphoneNumberTextChanged(QString text);
    void OnGetOrgMemberInfoByPhoneRequestFinished();
    void OnConfirmSelectItem(ListFormItemWidget* target_widget);
    void OnCancelSelectItem(ListFormItemWidget* target_widget);
    void OnClearImportMemberListButtonClicked();
    void OnBatchImportButtonClicked();
    void OnDownloadTemplateButtonClicked();
    void OnSelectAllMemberButtonClicked(bool checked);
    void OnImportMemberButtonClicked();
    void OnBatchImportOrgMemberRequestFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildLeftHalf();
    void BuildRightHalf();
    void GetOrgMemberList();
    // The number box and the sheet button wait for the current members and
    // for a sheet being read.
    void UpdateEntry();
    void ReadSheet(const QString& path);
    void ShowSheetMembers(const QVector<VLOrgMember>& people);
    void ShowListedState(bool listed);
    void ClearImportList();
    // A new import row of a listed phone, checked when the person is chosen
    // or, with `choose`, about to be.
    ImportMemberItemWidget* NewImportRow(const QString& phone, bool choose = false) const;
    // Lists the rows from `next` on, choosing each person who may be
    // chosen, as long as `listing` is the current one.
    void ListMoreRows(quint64 listing, int next);
    void LookUp(const QStringList& phones);
    // The import row that was clicked; null, after the toast, for a person
    // who already belongs to the organisation.
    ImportMemberItemWidget* ChoosableRow(ListFormItemWidget* target_widget) const;
    // Adds the person to the chosen ones with a row of the selection list,
    // or with a row that `rows_to_list` collects for the list to take later;
    // false when already chosen.
    bool Choose(const VLOrgMember& member, QList<ListFormItemWidget*>* rows_to_list = nullptr);
    // Hands the selection list the rows Choose collected, in one go.
    void ListChosenRows(const QList<ListFormItemWidget*>& rows);
    // Takes the person with that phone out of the chosen ones and their row
    // out of the selection list; false when not chosen.
    bool Unchoose(const QString& phone);
    void UpdateSelectedCount(int count);
    void LogSelectedMembers() const;
    void ShowImportSucceeded();

    QWidget* left_widget_ = nullptr;
    SearchBar* cellphone_number_search_bar_ = nullptr;
    ListForm* import_member_list_form_ = nullptr;
    QWidget* batch_import_widget_ = nullptr;
    QWidget* list_operation_widget_ = nullptr;
    QPushButton* clear_import_member_list_button_ = nullptr;
    QPushButton* batch_import_button_ = nullptr;
    QPushButton* download_template_button_ = nullptr;
    QCheckBox* select_all_member_button_ = nullptr;
    QWidget* right_widget_ = nullptr;
    ListForm* selected_member_list_form_ = nullptr;
    QPushButton* import_member_button_ = nullptr;
    QLabel* selected_count_label_ = nullptr;
    ListFormCustomWidget* selected_count_widget_ = nullptr;
    ListFormCustomWidget* org_member_title_widget_ = nullptr;
    QMap<QString, VLOrgMember> import_member_list_;
    QVector<QString> import_phone_list_;
    QMap<QString, VLOrgMember> selected_member_list_;
    QMap<QString, VLOrgMember> org_member_list_;
    QVector<QString> org_phone_list_;
    VLOrganization organization_;
    QPointer<QNetworkReply> member_list_reply_;
    QPointer<QNetworkReply> import_reply_;
    // While an import runs, the people it sends cannot be chosen or unchosen:
    // its success starts the form afresh. UpdateEntry sets it from
    // import_reply_.
    InputLock import_lock_;
    // The row of each chosen person in the selection list.
    QHash<QString, MemberItemWidget*> chosen_rows_;
    LatestRequest sheet_read_;
    // A sheet is read, or its rows are listed.
    bool reading_sheet_ = false;
    // Counts the sheets' listings; a reset ends the one under way.
    quint64 listing_ = 0;
};
