#include "app/bodies_dialog.h"

#include <charconv>

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "animation/body_rows.h"
#include "animation/simulation_state.h"
#include "base/colour_names.h"

namespace {

enum Column { Shown, Name, Colour, Mass };

QColor ToQColor(ColourRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

void ShowColour(QTableWidgetItem* item, ColourRef colour) {
    item->setText(QString::fromStdString(ColourText(colour)));
    item->setIcon([colour] {
        QPixmap swatch(12, 12);
        swatch.fill(ToQColor(colour));
        return QIcon(swatch);
    }());
}

/// A mass as the dialog shows it: the shortest text that reads back as it,
/// or empty when unknown.
QString MassText(std::optional<double> mass) {
    if (!mass) return {};
    char text[32];
    return QString::fromLatin1(text, int(std::to_chars(text, text + sizeof text, *mass).ptr - text));
}

/// The mass typed: none for an empty cell; false when it is no number.
bool ReadMass(const QString& text, std::optional<double>& mass) {
    mass.reset();
    if (text.trimmed().isEmpty()) return true;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (ok) mass = value;
    return ok;
}

/// The rows as `table` has them edited; false, said over `parent`, when a
/// colour or a mass cannot be read.
bool ReadRows(const QTableWidget& table, std::vector<BodyRow>& edited, QWidget* parent) {
    for (int k = 0; k < int(edited.size()); ++k) {
        BodyRow& row = edited[std::size_t(k)];
        row.shown = table.item(k, Shown)->checkState() == Qt::Checked;
        row.name = table.item(k, Name)->text().trimmed().toStdString();
        const QString text = table.item(k, Colour)->text().trimmed();
        const std::optional<ColourRef> colour = ParseColour(text.toStdString());
        if (!colour) {
            QMessageBox::warning(
                parent, QObject::tr("Bodies"),
                QObject::tr("'%1' is not a colour: give a name such as red, or #rrggbb.").arg(text));
            return false;
        }
        row.colour = *colour;
        const QString mass = table.item(k, Mass)->text();
        if (!ReadMass(mass, row.mass)) {
            QMessageBox::warning(parent, QObject::tr("Bodies"),
                                 QObject::tr("'%1' is not a mass: give a number.").arg(mass));
            return false;
        }
    }
    return true;
}

/// The table of bodies, one row each, as `rows` gives them.
QTableWidget* BodyTable(const std::vector<BodyRow>& rows, QWidget* parent) {
    auto* table = new QTableWidget(int(rows.size()), 4, parent);
    table->setHorizontalHeaderLabels(
        {QObject::tr("Shown"), QObject::tr("Name"), QObject::tr("Colour"), QObject::tr("Mass")});
    table->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    for (int k = 0; k < int(rows.size()); ++k) {
        auto* shown = new QTableWidgetItem;
        shown->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        shown->setCheckState(Qt::Checked);
        table->setItem(k, Shown, shown);
        table->setItem(k, Name, new QTableWidgetItem(QString::fromStdString(rows[std::size_t(k)].name)));
        auto* colour = new QTableWidgetItem;
        ShowColour(colour, rows[std::size_t(k)].colour);
        table->setItem(k, Colour, colour);
        table->setItem(k, Mass, new QTableWidgetItem(MassText(rows[std::size_t(k)].mass)));
    }
    return table;
}

}  // namespace

bool RunBodiesDialog(SimulationState& state, PlotBox& plot, QWidget* parent) {
    std::vector<BodyRow> rows = BodyRowsOf(state);
    if (rows.empty()) return false;
    QDialog dialog(parent);
    dialog.setWindowTitle(QObject::tr("Bodies"));
    auto* layout = new QVBoxLayout(&dialog);
    QTableWidget* table = BodyTable(rows, &dialog);
    QObject::connect(table, &QTableWidget::cellDoubleClicked, &dialog, [&](int row, int column) {
        if (column != Colour) return;
        QTableWidgetItem* item = table->item(row, column);
        const std::optional<ColourRef> now = ParseColour(item->text().trimmed().toStdString());
        const QColor picked = QColorDialog::getColor(ToQColor(now.value_or(0)), &dialog);
        if (picked.isValid())
            ShowColour(item, Rgb(uint8_t(picked.red()), uint8_t(picked.green()), uint8_t(picked.blue())));
    });
    layout->addWidget(table);
    auto* sun = new QLineEdit(MassText(state.loaded().fields.sunMass), &dialog);
    auto* form = new QFormLayout;
    form->addRow(QObject::tr("Sun's mass:"), sun);
    layout->addLayout(form);
    auto* advice =
        new QLabel(QObject::tr("Bodies left out come back when the file is opened again. A name is "
                               "one word. Masses, in any one unit, weigh the barycentre, the energy "
                               "and the invariable plane."),
                   &dialog);
    advice->setWordWrap(true);
    layout->addWidget(advice);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        std::vector<BodyRow> edited = rows;
        if (!ReadRows(*table, edited, &dialog)) return;
        std::optional<double> sunMass;
        if (!ReadMass(sun->text(), sunMass) || !sunMass) {
            QMessageBox::warning(&dialog, QObject::tr("Bodies"),
                                 QObject::tr("'%1' is not the sun's mass: give a number.").arg(sun->text()));
            return;
        }
        if (edited == rows && *sunMass == state.loaded().fields.sunMass) return dialog.reject();
        const std::string problem = ApplyBodyRows(state, plot, edited, sunMass);
        if (!problem.empty()) {
            QMessageBox::warning(&dialog, QObject::tr("Bodies"), QString::fromStdString(problem));
            return;
        }
        dialog.accept();
    });
    dialog.resize(520, 480);
    return dialog.exec() == QDialog::Accepted;
}
