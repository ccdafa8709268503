#pragma once

#include "model/VLFavo.h"
#include "model/VLGroupEvent.h"

#include <QJsonObject>
#include <QPointer>
#include <QStackedWidget>

class GroupEventDetailForm;
class GroupEventRegisteredForm;
class QNetworkReply;

// The overlay page of a circle's event. The owner of the circle gets the
// event editor and, from it, the registration list; every other member a
// read-only page of the event's public data. The overlay host makes it
// current and calls LoadGroupEvent; CloseGroupEventForm asks it to close.
//
// Loads answer in reply slots: a reply that belongs to an earlier load (the
// circle changed, the button was pressed again) is dropped. A save refills
// the editor that saved from its own circle's event, unless a load replaced
// that editor meanwhile; it neither waits for nor supersedes a load.
class GroupEventForm : public QStackedWidget {
    Q_OBJECT

public:
    explicit GroupEventForm(QWidget* parent = nullptr);

    void SetCurrentGroup(const VLFavoGroup& group);
    void LoadGroupEvent();

    GroupEventDetailForm* detail_form() const { return detail_form_; }
    GroupEventRegisteredForm* registered_form() const { return registered_form_; }
    QWidget* info_page() const { return info_page_; }

signals:
    void CloseGroupEventForm();

public slots:
    // Refills the current editor after it saved.
    void OnCreateOrUpdateEvent();

private:
    enum class Load { kOwnerPages, kInfoPage };

    void InitPages();
    void DisableEditorButtons();
    void Request(Load load);
    void OnLoadRequestFinished(QNetworkReply* reply, Load load, int generation);
    void RefillAfterSave(GroupEventDetailForm* saved);
    void OnRefillRequestFinished(QNetworkReply* reply, const QPointer<GroupEventDetailForm>& saved);
    // False, the user told, when the event reply failed; else its event, with
    // `created_` taken from it.
    bool ReadEventReply(QNetworkReply* reply, QJsonObject* event);
    void FillOwnerPages(bool rebuild);
    void ShowInfoPage();

    bool created_ = false;
    QJsonObject basic_info_event_;
    GroupEventDetailForm* detail_form_ = nullptr;
    GroupEventRegisteredForm* registered_form_ = nullptr;
    VLFavoGroup current_group_;
    VLGroupEvent current_event_;
    QWidget* info_page_ = nullptr;
    int load_generation_ = 0;
};
