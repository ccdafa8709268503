/*
 * Declares one TipForm subclass per tip, each adding only a constructor that picks its layout;
 * showing, decoding and the click stay in the base class. Q_OBJECT is needed in each of them:
 * without it className() would give "TipForm" and the tips would share one guidance flag. Renaming
 * a class likewise changes the key its flag is stored under.
 */
#pragma once

#include "guidance/TipForm.h"

// The twelve tip forms of the first-run guidance, in their canonical order.
// Each class name is also the tip's key among the user's guidance flags.

class GroupListTipForm : public TipForm {
    Q_OBJECT
public:
    // A tip made without a parent belongs to its creator until a layout or stack adopts it.
    explicit GroupListTipForm(QWidget* parent = nullptr);
};

// Its object name equals its class name, which does not hold for most tips, so find a tip by
// class.
class OrgManagementTipForm : public TipForm {
    Q_OBJECT
public:
    explicit OrgManagementTipForm(QWidget* parent = nullptr);
};

class CoreFunctionTipForm : public TipForm {
    Q_OBJECT
public:
    explicit CoreFunctionTipForm(QWidget* parent = nullptr);
};

class GroupManagementTipForm : public TipForm {
    Q_OBJECT
public:
    explicit GroupManagementTipForm(QWidget* parent = nullptr);
};

class BackwardTipForm : public TipForm {
    Q_OBJECT
public:
    explicit BackwardTipForm(QWidget* parent = nullptr);
};

class DownloadTemplateTipForm : public TipForm {
    Q_OBJECT
public:
    explicit DownloadTemplateTipForm(QWidget* parent = nullptr);
};

class FileOpenTipForm : public TipForm {
    Q_OBJECT
public:
    explicit FileOpenTipForm(QWidget* parent = nullptr);
};

class FullScreenTipForm : public TipForm {
    Q_OBJECT
public:
    explicit FullScreenTipForm(QWidget* parent = nullptr);
};

class SwitchPageTipForm : public TipForm {
    Q_OBJECT
public:
    explicit SwitchPageTipForm(QWidget* parent = nullptr);
};

class DropDownTipForm : public TipForm {
    Q_OBJECT
public:
    explicit DropDownTipForm(QWidget* parent = nullptr);
};

class CreateGroupTipForm : public TipForm {
    Q_OBJECT
public:
    explicit CreateGroupTipForm(QWidget* parent = nullptr);
};

class OpenVideoTipForm : public TipForm {
    Q_OBJECT
public:
    explicit OpenVideoTipForm(QWidget* parent = nullptr);
};
