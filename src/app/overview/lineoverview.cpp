#include "lineoverview.h"

#include "batchapplydialog.h"
#include "line/linename.h"
#include "line/linetext.h"
#include "linelog.h"
#include "model/accesscode.h"
#include "model/constant.h"
#include "model/deviceid.h"
#include "overviewrows.h"
#include "portbox.h"
#include "workers/linepollthread.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Each transmitter once a second, as the main window polls its one.
constexpr int pollIntervalMs = 1000;

// The quantities shown at first: temperature and relative humidity; the others on demand.
constexpr int shownQuantities = 2;

} // namespace

LineOverview::LineOverview(QWidget *parent)
    : QWidget(parent, Qt::Window), model(new OverviewRows(this)), poller(new LinePollThread(this))
{
    setObjectName("lineOverview");
    setWindowTitle(tr("Line overview"));
    resize(1000, 420);

    portBox = new QComboBox;
    portBox->setObjectName("overviewPort");
    portBox->setEditable(true);
    portBox->setMinimumWidth(220);
    auto *ports = new PortBox(portBox);
    ports->refresh();
    portBox->setCurrentText(QString());
    idBox = new QSpinBox;
    idBox->setRange(DeviceId::first, DeviceId::last);
    baudBox = new QComboBox;
    for (const int rate : Constant::baudRate)
        baudBox->addItem(QString::number(rate));
    frameBox = new QComboBox;
    for (int frame = 0; !LineText::frameName(frame).isEmpty(); ++frame)
        frameBox->addItem(LineText::frameName(frame));
    auto *addButton = new QPushButton(tr("&Add"));
    addButton->setObjectName("overviewAdd");
    addButton->setToolTip(tr("Add the transmitter at this ID, baud rate and data frame"));
    auto *removeButton = new QPushButton(tr("&Remove"));
    removeButton->setObjectName("overviewRemove");
    auto *openButton = new QPushButton(tr("O&pen"));
    openButton->setObjectName("overviewOpen");
    openButton->setToolTip(tr("Connect the main window to the selected transmitter"));
    auto *applyButton = new QPushButton(tr("Apply &configuration..."));
    applyButton->setObjectName("overviewApply");
    applyButton->setToolTip(tr("Give the selected transmitters the settings of a configuration profile"));
    auto *openFileButton = new QPushButton(tr("Open &line..."));
    openFileButton->setObjectName("overviewOpenLine");
    auto *saveFileButton = new QPushButton(tr("&Save line..."));
    saveFileButton->setObjectName("overviewSaveLine");
    logButton = new QPushButton(tr("Log to &folder..."));
    logButton->setObjectName("overviewLog");
    logButton->setToolTip(tr("Write each transmitter's readings to a record file of its own in a folder, as "
                             "ruvi-cli log --csv does"));
    startButton = new QPushButton(tr("S&tart"));
    startButton->setObjectName("overviewStart");

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Port:")));
    top->addWidget(portBox, 1);
    top->addWidget(startButton);
    top->addWidget(openFileButton);
    top->addWidget(saveFileButton);
    top->addWidget(logButton);
    auto *hand = new QHBoxLayout;
    hand->addWidget(new QLabel(tr("ID:")));
    hand->addWidget(idBox);
    hand->addWidget(baudBox);
    hand->addWidget(frameBox);
    hand->addWidget(addButton);
    hand->addWidget(removeButton);
    hand->addStretch(1);
    hand->addWidget(applyButton);
    hand->addWidget(openButton);

    view = new QTableView;
    view->setObjectName("overviewTable");
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    view->setAlternatingRowColors(true);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    view->horizontalHeader()->setToolTip(tr("Right-click to show or hide columns"));
    for (int q = shownQuantities; q < Constant::measureName.size(); ++q)
        view->setColumnHidden(OverviewRows::quantityColumn(q), true);
    status = new QLabel;
    status->setObjectName("overviewStatus");
    status->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(hand);
    layout->addWidget(view, 1);
    layout->addWidget(status);

    profileQuery = [](QWidget *parent) {
        return QFileDialog::getOpenFileName(parent, tr("Apply configuration"), QString(),
                                            tr("Configuration profiles (*.json);;All Files (*)"));
    };
    folderQuery = [](QWidget *parent) { return QFileDialog::getExistingDirectory(parent, tr("Log to folder")); };
    fileQuery = [](QWidget *parent, bool save) {
        const QString filter = tr("Line files (*.line);;All files (*)");
        return save ? QFileDialog::getSaveFileName(parent, tr("Save line"), QString(), filter)
                    : QFileDialog::getOpenFileName(parent, tr("Open line"), QString(), filter);
    };

    connect(addButton, &QPushButton::clicked, this, &LineOverview::addByHand);
    connect(removeButton, &QPushButton::clicked, this, &LineOverview::removeSelected);
    connect(openButton, &QPushButton::clicked, this, &LineOverview::openSelected);
    connect(applyButton, &QPushButton::clicked, this, &LineOverview::applyConfiguration);
    connect(logButton, &QPushButton::clicked, this, &LineOverview::toggleLog);
    connect(openFileButton, &QPushButton::clicked, this, &LineOverview::openFile);
    connect(saveFileButton, &QPushButton::clicked, this, &LineOverview::saveFile);
    connect(startButton, &QPushButton::clicked, this, [this] { isPolling() ? stop() : start(); });
    connect(view, &QTableView::doubleClicked, this, &LineOverview::openSelected);
    connect(view->horizontalHeader(), &QHeaderView::customContextMenuRequested, this, &LineOverview::showColumnMenu);
    connect(portBox, &QComboBox::currentTextChanged, this, [this] { emit lineChanged(line()); });

    connect(poller, &LinePollThread::connected, model, &OverviewRows::connected);
    // Columns fitted to the texts once a device is known, not at each reading.
    connect(poller, &LinePollThread::connected, view, [this] {
        view->resizeColumnsToContents();
        // Room for what comes with the readings, which the first fit has not seen yet.
        const QVector<QPair<int, QString>> least{
            {OverviewRows::column(OverviewRows::Out1), QString::fromUtf8("-000.00 ℃")},
            {OverviewRows::column(OverviewRows::Out2), QString::fromUtf8("-000.00 ℃")},
            {OverviewRows::column(OverviewRows::State), tr("not answering since 00:00:00")}};
        for (const auto &[column, text] : least)
            view->setColumnWidth(column,
                                 std::max(view->columnWidth(column), view->fontMetrics().horizontalAdvance(text) + 16));
    });
    connect(poller, &LinePollThread::reading, model, &OverviewRows::reading);
    connect(poller, &LinePollThread::lost, model, &OverviewRows::lost);
    connect(poller, &LinePollThread::counted, model, &OverviewRows::counted);
    connect(poller, &LinePollThread::refused, this, [this](const QString &why) {
        stop();
        setStatus(tr("%1 can't open: %2").arg(portBox->currentText(), why));
    });
    connect(poller, &LinePollThread::portLost, this, [this](const QString &why) {
        setStatus(tr("Port %1 lost: %2 Waiting for it to come back...").arg(portBox->currentText(), why));
    });
    connect(poller, &LinePollThread::portBack, this,
            [this] { setStatus(tr("Port %1 is back; polling again").arg(portBox->currentText())); });
}

// The rounds end before the rows they report to go.
LineOverview::~LineOverview()
{
    poller->stop();
}

void LineOverview::watch(const LineFile::Line &line)
{
    stop();
    portBox->setCurrentText(line.portName);
    model->setDevices(line.devices);
    listChanged();
}

LineFile::Line LineOverview::line() const
{
    return {portBox->currentText().trimmed(), model->devices()};
}

void LineOverview::setTap(LineTap *tap)
{
    poller->setTap(tap);
}

void LineOverview::setLineOptions(const LineOptions &options)
{
    poller->setLineOptions(options);
}

void LineOverview::setMainDevice(const std::optional<ConnectInfo> &device)
{
    mainDevice = device;
    poller->setMainDevice(device);
    const LineFile::Line now = line();
    int row = -1;
    for (int i = 0; device && LineName::sameLine(device->portName, now.portName) && i < now.devices.size(); ++i)
        if (now.devices.at(i).sameDevice(*device))
            row = i;
    model->setMainRow(row);
    if (isPolling())
        setStatus(pollingText());
}

void LineOverview::start()
{
    const LineFile::Line now = line();
    if (now.portName.isEmpty() || now.devices.isEmpty()) {
        setStatus(tr("Choose a port and add the transmitters to watch."));
        return;
    }
    model->restart();
    if (log)
        log->setDevices(now.devices);
    poller->start(now.portName, now.devices, AccessCode::fromEnvironment().value_or(AccessCode::defaultCode),
                  pollIntervalMs);
    startButton->setText(tr("S&top"));
    setStatus(pollingText());
}

QString LineOverview::pollingText() const
{
    const LineFile::Line now = line();
    const QString polling = tr("Polling %1 transmitters on %2").arg(now.devices.size()).arg(now.portName);
    if (!mainDevice || !LineName::sameLine(mainDevice->portName, now.portName))
        return polling;
    return tr("%1; ID %2 is polled by the main window, the others between its requests")
        .arg(polling)
        .arg(mainDevice->id);
}

void LineOverview::stop()
{
    poller->stop();
    startButton->setText(tr("S&tart"));
    setStatus(QString());
}

bool LineOverview::isPolling() const
{
    return poller->isRunning();
}

QString LineOverview::statusText() const
{
    return status->text();
}

void LineOverview::setStatus(const QString &text)
{
    status->setText(text);
}

void LineOverview::listChanged()
{
    // The main window's device may have come into the list, gone, or moved.
    setMainDevice(mainDevice);
    emit lineChanged(line());
}

void LineOverview::addByHand()
{
    const ConnectInfo device{idBox->value(), QString(), baudBox->currentIndex(), frameBox->currentIndex()};
    if (!model->add(device)) {
        setStatus(tr("ID %1 at %2 baud is in the list already.").arg(device.id).arg(baudBox->currentText()));
        return;
    }
    const bool restart = isPolling();
    if (restart)
        start();
    listChanged();
}

void LineOverview::removeSelected()
{
    QVector<int> rows;
    for (const QModelIndex &index : view->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty())
        return;
    const bool restart = isPolling();
    stop();
    model->remove(rows);
    if (restart)
        start();
    listChanged();
}

void LineOverview::openSelected()
{
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    ConnectInfo device = model->devices().at(selected.first().row());
    device.portName = line().portName;
    emit openRequested(device);
}

void LineOverview::applyConfiguration()
{
    QVector<int> indexes;
    QVector<ConnectInfo> devices;
    for (const QModelIndex &index : view->selectionModel()->selectedRows())
        indexes << index.row();
    std::sort(indexes.begin(), indexes.end());
    for (const int row : indexes)
        devices << model->devices().at(row);
    if (devices.isEmpty() || !isPolling()) {
        setStatus(devices.isEmpty() ? tr("Select the transmitters to give a configuration profile.")
                                    : tr("Start the overview first: the profile is written between its rounds."));
        return;
    }
    const QString path = profileQuery(this);
    if (path.isEmpty())
        return;
    QString error;
    const auto profile = Profile::load(path, &error);
    if (!profile) {
        QMessageBox::warning(this, tr("Apply configuration"), tr("The configuration was not applied: %1").arg(error));
        return;
    }
    BatchApplyDialog(*poller, indexes, devices, *profile, QFileInfo(path).fileName(), this).exec();
}

QString LineOverview::logFolder() const
{
    return log ? log->folder() : QString();
}

void LineOverview::toggleLog()
{
    if (log) {
        const QString folder = log->folder();
        const qint64 lost = log->finish();
        delete log;
        log = nullptr;
        logButton->setText(tr("Log to &folder..."));
        setStatus(lost > 0 ? tr("Logging to %1 ended; %2 readings were not written.").arg(folder).arg(lost)
                           : tr("Logging to %1 ended.").arg(folder));
        return;
    }
    const QString folder = folderQuery(this);
    if (folder.isEmpty())
        return;
    log = new LineLog(folder, this);
    connect(log, &LineLog::message, this, &LineOverview::setStatus);
    log->setDevices(model->devices());
    // The devices connected already start their files now; the others at their connection.
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->model(row))
            log->connected(row, *model->model(row));
    connect(poller, &LinePollThread::connected, log, &LineLog::connected);
    connect(poller, &LinePollThread::reading, log, &LineLog::reading);
    logButton->setText(tr("Stop lo&gging"));
    setStatus(tr("Logging to %1").arg(folder));
}

void LineOverview::openFile()
{
    const QString path = fileQuery(this, false);
    if (path.isEmpty())
        return;
    QString error;
    const auto file = LineFile::read(path, &error);
    if (!file) {
        QMessageBox::warning(this, tr("Open line"), tr("The line file cannot be used: %1").arg(error));
        return;
    }
    watch(*file);
    setStatus(tr("Opened %1").arg(path));
}

void LineOverview::saveFile()
{
    QString path = fileQuery(this, true);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += ".line";
    QString error;
    if (!LineFile::write(path, line(), &error)) {
        QMessageBox::warning(this, tr("Save line"), tr("The line file was not written: %1").arg(error));
        return;
    }
    setStatus(tr("Saved %1").arg(path));
}

void LineOverview::showColumnMenu(const QPoint &at)
{
    QMenu menu(this);
    for (int column = OverviewRows::FirstQuantity; column < model->columnCount(); ++column) {
        QAction *action = menu.addAction(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        action->setCheckable(true);
        action->setChecked(!view->isColumnHidden(column));
        connect(action, &QAction::toggled, view, [this, column](bool on) { view->setColumnHidden(column, !on); });
    }
    menu.exec(view->horizontalHeader()->mapToGlobal(at));
}

QByteArray LineOverview::columnState() const
{
    return view->horizontalHeader()->saveState();
}

void LineOverview::restoreColumnState(const QByteArray &state)
{
    view->horizontalHeader()->restoreState(state);
}

void LineOverview::showBeside(const QWidget *beside)
{
    if (!placed && beside) {
        const QRect frame = beside->frameGeometry();
        move(frame.left(), frame.bottom() + 1);
        placed = true;
    }
    shownThisRun = true;
    show();
    raise();
    activateWindow();
}

bool LineOverview::restorePlace(const QByteArray &geometry)
{
    placed = restoreGeometry(geometry);
    return placed;
}

QByteArray LineOverview::place() const
{
    return shownThisRun ? saveGeometry() : QByteArray();
}
