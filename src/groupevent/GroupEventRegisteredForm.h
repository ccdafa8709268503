#pragma once

#include "DeleteConfirmWindow.h"
#include "model/VLGroupEvent.h"

#include <QJsonArray>
#include <QPointer>
#include <QSet>
#include <QVector>
#include <QWidget>

class GroupEventRegisterInfoItemForm;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QNetworkReply;
class QPushButton;
class QVBoxLayout;

// The registrations of a circle's event, eight a page with numbered paging,
// narrowed by a keyword, with ticks that survive page changes and searches
// and a batch delete of the ticked rows. Every change made here or in a row
// ends in onUpdateRegisterInfoList, which rebuilds every row from the server;
// the answer of an earlier reload is dropped, so rows are never added twice.
class GroupEventRegisteredForm : public QWidget {
    Q_OBJECT

public:
    explicit GroupEventRegisteredForm(QWidget* parent = nullptr);
    ~GroupEventRegisteredForm() override;

    void SetGroupEvent(const VLGroupEvent& event);
    void SetTitle(const QString& title);
    void ShowPage(int page);

    int current_page() const { return current_page_; }
    int page_count() const { return page_count_; }
    const QVector<int>& selected_rows() const { return selected_rows_; }
    const QVector<GroupEventRegisterInfoItemForm*>& item_forms() const { return item_forms_; }
    // The texts of the page strip, "..." for an ellipsis.
    QStringList PageStripTexts() const;
    DeleteConfirmWindow* delete_confirm_window() const { return delete_confirm_widget_; }

signals:
    void CloseForm();
    void ChangeToDetailForm();
    // The table was rebuilt from a reply (or from the lists held).
    void RegisterInfoListUpdated();

public slots:
    void onUpdateRegisterInfoList();

private:
    void InitHeader(QVBoxLayout* card_layout);
    void InitTable(QVBoxLayout* card_layout);
    void InitFooter(QVBoxLayout* card_layout);
    void AddPageNumberButton(int number);
    void AddPageEllipsis();
    void OnGetRegisterInfoListRequestFinished(QNetworkReply* reply, int generation);
    void BuildRows();
    void OnSearchTextChanged(const QString& keyword);
    // The rows that take part: all, or the matches while searching.
    QVector<int> CandidateRows() const;
    QVector<int> ShownRows() const;
    bool AllShownRowsTicked() const;
    void OnRowTicked(int row, bool ticked);
    void OnSelectAllClicked(bool checked);
    void OnBatchDeleteClicked();
    void DeleteSelectedRows();

    int current_page_ = 1;
    int page_count_ = 1;
    int event_id_ = 0;
    int group_id_ = 0;
    bool is_charged_ = false;
    bool is_filtering_ = false;
    QVector<int> selected_rows_;
    QSet<int> matched_rows_;
    QLabel* title_label_ = nullptr;
    QPushButton* back_button_ = nullptr;
    QPushButton* close_button_ = nullptr;
    QCheckBox* select_all_check_box_ = nullptr;
    QWidget* rows_widget_ = nullptr;
    QVBoxLayout* rows_layout_ = nullptr;
    QVector<GroupEventRegisterInfoItemForm*> item_forms_;
    QJsonArray register_info_;
    QJsonArray charge_info_;
    QJsonArray register_identity_;
    QJsonArray other_info_;
    QJsonArray invoice_;
    QPushButton* batch_delete_button_ = nullptr;
    QPushButton* previous_page_button_ = nullptr;
    QPushButton* next_page_button_ = nullptr;
    QLineEdit* page_edit_ = nullptr;
    QPushButton* jump_button_ = nullptr;
    QLineEdit* search_edit_ = nullptr;
    QGridLayout* page_number_grid_ = nullptr;
    QWidget* page_number_widget_ = nullptr;
    QHBoxLayout* page_number_layout_ = nullptr;
    QPointer<DeleteConfirmWindow> delete_confirm_widget_;
    int reload_generation_ = 0;
    bool reload_waiting_ = false;
};
