#include "linemonitor.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr Frame::Verdict verdicts[] = {Frame::Verdict::Valid,
                                       Frame::Verdict::Exception,
                                       Frame::Verdict::NoReply,
                                       Frame::Verdict::BadCrc,
                                       Frame::Verdict::WrongAddress,
                                       Frame::Verdict::WrongFunction,
                                       Frame::Verdict::WrongLength,
                                       Frame::Verdict::WrongEcho,
                                       Frame::Verdict::Incomplete,
                                       Frame::Verdict::LateReply,
                                       Frame::Verdict::Noise,
                                       Frame::Verdict::WrongTransaction,
                                       Frame::Verdict::WrongProtocol,
                                       Frame::Verdict::WrongUnit,
                                       Frame::Verdict::GatewayPathUnavailable,
                                       Frame::Verdict::GatewayTargetFailed};

} // namespace

void LineMonitor::VerdictFilter::setVerdict(int verdictOrChoice)
{
    choice = verdictOrChoice;
    invalidateFilter();
}

bool LineMonitor::VerdictFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (choice == all)
        return true;
    const int verdict = sourceModel()->index(sourceRow, 0, sourceParent).data(FrameRows::verdictRole).toInt();
    if (choice == notValid)
        return verdict != int(Frame::Verdict::Valid);
    return verdict == choice;
}

LineMonitor::LineMonitor(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(tr("Line monitor"));
    filter.setSourceModel(&rows);

    pauseButton = new QPushButton(tr("Pause"));
    pauseButton->setObjectName("btnPause");
    pauseButton->setCheckable(true);
    auto *clearButton = new QPushButton(tr("Clear"));
    clearButton->setObjectName("btnClear");
    verdictChoice = new QComboBox;
    verdictChoice->setObjectName("comBoxVerdict");
    verdictChoice->addItem(tr("All frames"), VerdictFilter::all);
    verdictChoice->addItem(tr("Not valid"), VerdictFilter::notValid);
    for (Frame::Verdict verdict : verdicts)
        verdictChoice->addItem(FrameRows::verdictText(verdict), int(verdict));
    auto *copyButton = new QPushButton(tr("Copy"));
    copyButton->setObjectName("btnCopy");
    auto *saveButton = new QPushButton(tr("Save..."));
    saveButton->setObjectName("btnSave");
    countLabel = new QLabel;
    countLabel->setObjectName("labelCount");

    table = new QTableView;
    table->setObjectName("tableFrames");
    table->setModel(&filter);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    // Fixed row heights keep a full table as quick as an empty one.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    table->horizontalHeader()->setStretchLastSection(true);
    fitColumns();

    auto *bar = new QHBoxLayout;
    bar->addWidget(pauseButton);
    bar->addWidget(clearButton);
    bar->addWidget(new QLabel(tr("Show:")));
    bar->addWidget(verdictChoice);
    bar->addWidget(copyButton);
    bar->addWidget(saveButton);
    bar->addStretch();
    bar->addWidget(countLabel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(table);
    // Wide enough for every column whole, the last one included.
    resize(std::max(900, table->horizontalHeader()->length() + 2 * table->frameWidth() +
                             table->verticalScrollBar()->sizeHint().width() + layout->contentsMargins().left() +
                             layout->contentsMargins().right()),
           600);

    connect(pauseButton, &QPushButton::toggled, this, &LineMonitor::setPaused);
    connect(clearButton, &QPushButton::clicked, this, &LineMonitor::clear);
    connect(copyButton, &QPushButton::clicked, this, &LineMonitor::copySelection);
    connect(saveButton, &QPushButton::clicked, this, &LineMonitor::save);
    connect(verdictChoice, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        filter.setVerdict(verdictChoice->currentData().toInt());
        showCount();
    });
    // The table follows the newest frames while it is scrolled to the end; scrolled back, it
    // stays where the user put it.
    QScrollBar *scroll = table->verticalScrollBar();
    connect(scroll, &QScrollBar::valueChanged, this,
            [this, scroll](int value) { following = value == scroll->maximum(); });
    connect(scroll, &QScrollBar::rangeChanged, this, [this, scroll](int, int maximum) {
        if (following)
            scroll->setValue(maximum);
    });
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, &LineMonitor::copySelection);

    saveFileQuery = [](QWidget *parent, const QString &folder) {
        return QFileDialog::getSaveFileName(parent, LineMonitor::tr("Save frames"), folder,
                                            LineMonitor::tr("Text files (*.txt);;All files (*)"));
    };
    showCount();
}

LineMonitor::~LineMonitor()
{
    table->verticalScrollBar()->disconnect(this);
}

void LineMonitor::showBeside(const QWidget *beside)
{
    if (!placed && beside) {
        const QRect frame = beside->frameGeometry();
        move(frame.right() + 1, frame.top());
        placed = true;
    }
    shownThisRun = true;
    show();
    raise();
    activateWindow();
}

bool LineMonitor::restorePlace(const QByteArray &geometry)
{
    placed = restoreGeometry(geometry);
    return placed;
}

QByteArray LineMonitor::place() const
{
    return shownThisRun ? saveGeometry() : QByteArray();
}

void LineMonitor::take(const QVector<LineTap::Exchange> &batch)
{
    if (paused) {
        held += batch;
        // Held frames beyond what the table keeps would go at once on resume.
        if (held.size() > FrameRows::capacity)
            held.remove(0, held.size() - FrameRows::capacity);
        showCount();
        return;
    }
    rows.append(batch);
    showCount();
}

void LineMonitor::setPaused(bool pause)
{
    paused = pause;
    pauseButton->setChecked(pause);
    pauseButton->setText(pause ? tr("Resume") : tr("Pause"));
    if (!pause && !held.isEmpty())
        take(std::exchange(held, {}));
    showCount();
}

void LineMonitor::clear()
{
    rows.clear();
    held.clear();
    showCount();
}

QList<int> LineMonitor::sourceRows(const QModelIndexList &indexes) const
{
    QList<int> numbers;
    for (const QModelIndex &index : indexes)
        numbers << filter.mapToSource(index).row();
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void LineMonitor::copySelection()
{
    const QList<int> numbers = sourceRows(table->selectionModel()->selectedRows());
    if (!numbers.isEmpty())
        QApplication::clipboard()->setText(rows.text(numbers));
}

void LineMonitor::save()
{
    const QString path = saveFileQuery(this, saveFolder);
    if (path.isEmpty())
        return;
    saveFolder = QFileInfo(path).absolutePath();
    emit folderChanged(saveFolder);
    QList<int> numbers;
    for (int row = 0; row < filter.rowCount(); ++row)
        numbers << filter.mapToSource(filter.index(row, 0)).row();
    const QByteArray text = (FrameRows::header() + rows.text(numbers)).toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text) != text.size() || !file.commit())
        QMessageBox::warning(this, tr("Error"),
                             tr("The frames were not saved to %1: %2").arg(path, file.errorString()));
}

void LineMonitor::fitColumns()
{
    // Each column as wide as its header, in the user's language, and the widest text it holds.
    const QHeaderView *header = table->horizontalHeader();
    const int headerMargin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 8;
    const int cellMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) + 8;
    const auto fit = [&](int column, const QStringList &cells, int least) {
        int width = std::max(least, header->fontMetrics().horizontalAdvance(
                                        rows.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()) +
                                        headerMargin);
        for (const QString &cell : cells)
            width = std::max(width, table->fontMetrics().horizontalAdvance(cell) + cellMargin);
        table->setColumnWidth(column, width);
    };
    QStringList verdictTexts;
    for (Frame::Verdict verdict : verdicts)
        verdictTexts << FrameRows::verdictText(verdict);
    fit(FrameRows::timeColumn, {"00:00:00.000"}, 0);
    fit(FrameRows::directionColumn, {"TX", "RX"}, 0);
    fit(FrameRows::bytesColumn, {}, 300);
    fit(FrameRows::summaryColumn, {}, 260);
    fit(FrameRows::verdictColumn, verdictTexts, 0);
    fit(FrameRows::roundTripColumn, {}, 0);
}

void LineMonitor::showCount()
{
    QString text = tr("%1 of %2 frames").arg(filter.rowCount()).arg(rows.rowCount());
    if (paused)
        text += tr(", paused: %1 exchanges held").arg(held.size());
    countLabel->setText(text);
}
