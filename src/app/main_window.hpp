// The registration window: its widgets, fonts, texts and options, the slot table behind the
// sound list, and the handlers that drops, keys, the context menu and the export button run.
#pragma once

#include "save_dialog.hpp"
#include "slot_table_model.hpp"
#include "text_var.hpp"

#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <iostream>
#include <memory>
#include <ostream>

class QCheckBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QMimeData;
class QPushButton;
class QScrollBar;
class QTreeView;
class QWidget;

namespace zelk::app {

/// The one window object. Every widget, font, text variable and option is made once, in the
/// constructor, and lives as long as the object; the handlers change the window only through
/// them. Diagnostic lines go to `diag`; the save dialog is asked through `saveDialog`.
class MainWindow : public QObject {
    Q_OBJECT

  public:
    explicit MainWindow(SaveDialog saveDialog = askSavePath, std::ostream& diag = std::cout);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    const SlotTable& slotTable() const { return model->table(); }

    // Look of the list and the counters.
    void manageDrawings();
    void update_subMessage();
    // Removing slots.
    void deleteItem(const QString& rowId);
    void delete_selected_item();
    void keyInput(QKeyEvent* event);
    void right_click_delete_all();
    void right_click_menu_show(const QPoint& globalPos);
    // Intake and export.
    void drop_treeview(const QMimeData& data);
    void output_midi();

    int default_filepath_col_width = 600;

    QFont font_titleMessage;
    QFont font_topMessage;
    QFont font_labelframe;
    QFont font_chkbox;
    QFont font_bottomMessage;
    QFont font_subMessage;
    QFont font_button;
    QFont font_title;
    QFont font_item;
    QFont font_overlay;
    QFont font_tooltip;

    TextVar msg;
    TextVar rest_sec_msg;
    TextVar file_num_msg;

    bool chkbox_isOutReset_var = false;
    bool chkbox_isOutPlayCom_var = false;
    bool chkbox_isApplyGain_var = false;

    QPixmap photoimg;
    SlotTableModel* model = nullptr;

    // Owned by root; created in this order and never replaced.
    std::unique_ptr<QWidget> root;
    QFrame* frame_title = nullptr;
    QFrame* frame_top = nullptr;
    QFrame* frame_bottom = nullptr;
    QFrame* frame_ex_bottom = nullptr;
    QFrame* frame_ex_bottom2 = nullptr;
    QGroupBox* l_frame_exp = nullptr;
    QGroupBox* l_frame_chk = nullptr;
    QLabel* title_label = nullptr;
    QLabel* topcomment_label = nullptr;
    QLabel* message_label = nullptr;
    QLabel* rest_sec_label = nullptr;
    QLabel* file_num_label = nullptr;
    QPushButton* save_button = nullptr;
    QTreeView* tv = nullptr;
    QLabel* front_mes_label = nullptr;
    QMenu* rmenu = nullptr;
    QCheckBox* chkbox_isOutReset = nullptr;
    QCheckBox* chkbox_isOutPlayCom = nullptr;
    QCheckBox* chkbox_isApplyGain = nullptr;
    QScrollBar* h_scr = nullptr;
    QScrollBar* v_scr = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createFonts();
    void createFrames();
    void createLabels();
    void createSaveButton();
    void createList();
    void styleList();
    void createOverlay();
    void createMenu();
    void createCheckBoxes();
    void createScrollBars();
    void packWidgets();
    void bindGestures();
    void attachTooltips();

    void placeOverlay();
    void keepColumnWidthsAtLeastMinimum(int column, int newSize);
    void line(const std::string& text);

    SaveDialog saveDialog_;
    std::ostream& diag_;
    int minimumColumnWidth_[SlotTableModel::ColumnCount] = {};
    bool destroying_ = false;
};

} // namespace zelk::app
