#include "search.h"

#include "line/linename.h"
#include "line/porterror.h"
#include "model/constant.h"
#include "model/deviceid.h"
#include "portbox.h"
#include "replytimeoutbox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <utility>

namespace {

enum Column { idColumn, baudColumn, frameColumn, modelColumn, serialColumn };

QString minutesAndSeconds(qint64 ms)
{
    const qint64 seconds = (ms + 999) / 1000;
    return QString("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar('0'));
}

} // namespace

Search::Search(QWidget *parent) : QDialog(parent)
{
    Window.setupUi(this);
    // Neither a single column's width nor the row header's width can be held in the form.
    Window.tableWidget->setColumnWidth(modelColumn, 178);
    Window.tableWidget->verticalHeader()->setMinimumWidth(30);
    for (QSpinBox *id : {Window.spinBox_deviceID, Window.spinBox_firstId, Window.spinBox_lastId})
        id->setRange(DeviceId::first, DeviceId::last);
    Window.spinBox_lastId->setValue(DeviceId::last);
    setWindowTitle(tr("DeviceScan"));
    // Qt::Dialog keeps it a window of its own when it has a parent.
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    connect(Window.pushButton_cancel, &QPushButton::clicked, this, &Search::close);
    portBox = new PortBox(Window.ComboBox_port);
    ReplyTimeoutBox::setUp(Window.spinBox_replyTimeout, tr("Standard (20 ms for a scan)"));
    connect(Window.spinBox_replyTimeout, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] {
        lineInForce.replyTimeoutMs = ReplyTimeoutBox::replyTimeoutMs(Window.spinBox_replyTimeout);
        emit replyTimeoutChosen(lineInForce.replyTimeoutMs);
    });

    searchThread.moveToThread(&thread);

    connect(&searchThread, &SearchThread::progressSignal, this, &Search::showProgress);
    connect(&searchThread, &SearchThread::finishSignal, this, &Search::initInterface);
    connect(&searchThread, &SearchThread::errorSignal, this, &Search::showErrorInfo);
    connect(&searchThread, &SearchThread::tableSignal, this, &Search::showSearchResult);
    connect(&searchThread, &SearchThread::statusSignal, this, &Search::showStatus);
    // Ended from the scan thread itself, so the thread is done by the time the dialog is idle.
    connect(&searchThread, &SearchThread::finishThreadSignal, &thread, &QThread::quit, Qt::DirectConnection);
    connect(&thread, &QThread::started, &searchThread, &SearchThread::run);
    connect(Window.tableWidget, &QTableWidget::itemSelectionChanged, this, &Search::getID);
    connect(Window.tableWidget, &QTableWidget::cellDoubleClicked, this, &Search::connectChosen);
    QSpinBox *id = Window.spinBox_deviceID;
    // Enter re-emits the value shown; only a new one is a choice.
    idShown = id->value();
    connect(id, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int value) {
        idChosen = idChosen || value != idShown;
        idShown = value;
    });
    // Typing the ID it already shows sets it all the same.
    connect(id->findChild<QLineEdit *>(), &QLineEdit::textEdited, this, [this] { idChosen = true; });
    // A port typed or picked by the user is a choice too: Enter connects there with the ID shown.
    connect(Window.ComboBox_port->lineEdit(), &QLineEdit::textEdited, this, [this] { portChosen = true; });
    connect(Window.ComboBox_port, QOverload<int>::of(&QComboBox::activated), this, [this] { portChosen = true; });
}

Search::~Search()
{
    searchThread.close();
    thread.quit();
    thread.wait();
}

void Search::getPort()
{
    Window.progressBar->setValue(0);
    portBox->refresh();
}

void Search::on_pushButton_refresh_clicked()
{
    portBox->refresh();
}

void Search::setScanTimings(const ScanTimings &timings)
{
    fullScanTimings = timings;
}

QList<QCheckBox *> Search::baudBoxes() const
{
    return {Window.checkBox_baud9600, Window.checkBox_baud19200, Window.checkBox_baud38400, Window.checkBox_baud57600,
            Window.checkBox_baud115200};
}

QList<QCheckBox *> Search::parityBoxes() const
{
    return {Window.checkBox_parityNone, Window.checkBox_parityEven, Window.checkBox_parityOdd};
}

QuickScanOptions Search::quickScanOptions() const
{
    QuickScanOptions options = QuickScanOptions::on(lineInForce);
    options.firstId = Window.spinBox_firstId->value();
    options.lastId = Window.spinBox_lastId->value();
    options.baudRates.clear();
    for (int i = 0; i < Constant::baudRate.size(); ++i)
        if (baudBoxes().at(i)->isChecked())
            options.baudRates.append(Constant::baudRate.at(i));
    options.parities.clear();
    for (int i = 0; i < scanParities.size(); ++i)
        if (parityBoxes().at(i)->isChecked())
            options.parities.append(scanParities.at(i));
    options.stopAtFirst = Window.checkBox_stopAtFirst->isChecked();
    return options;
}

void Search::setQuickScanOptions(const QuickScanOptions &options)
{
    Window.spinBox_firstId->setValue(options.firstId);
    Window.spinBox_lastId->setValue(options.lastId);
    for (int i = 0; i < Constant::baudRate.size(); ++i)
        baudBoxes().at(i)->setChecked(options.baudRates.contains(Constant::baudRate.at(i)));
    for (int i = 0; i < scanParities.size(); ++i)
        parityBoxes().at(i)->setChecked(options.parities.contains(scanParities.at(i)));
    Window.checkBox_stopAtFirst->setChecked(options.stopAtFirst);
}

void Search::showLineOptions(const LineOptions &options)
{
    lineInForce = options;
    // Shown, not chosen: the options come from whoever keeps them.
    const QSignalBlocker quiet(Window.spinBox_replyTimeout);
    ReplyTimeoutBox::show(Window.spinBox_replyTimeout, options.replyTimeoutMs);
}

void Search::showConnection(const ConnectInfo &info)
{
    Window.ComboBox_port->setEditText(info.portName);
    Window.ComboBox_baudRate->setCurrentIndex(info.baudRateIndex);
    Window.ComboBox_dataFrame->setCurrentIndex(info.dataFrameIndex);
    idShown = info.id;
    Window.spinBox_deviceID->setValue(info.id);
}

void Search::on_pushButton_search_clicked()
{
    if (searchSetStop) {
        searchThread.close();
        return;
    }
    const ScanSetting current =
        ScanSetting::of(Window.ComboBox_baudRate->currentIndex(), Window.ComboBox_dataFrame->currentIndex());
    std::optional<ScanSetting> last;
    if (lastConnectInfo)
        last = ScanSetting::of(lastConnectInfo->baudRateIndex, lastConnectInfo->dataFrameIndex);
    const ScanPlan plan = serverSetsLine() ? ScanPlan::idsOnly(quickScanOptions(), current)
                                           : ScanPlan::quick(quickScanOptions(), current, last);
    if (plan.probeCount() == 0) {
        Window.label_scanStatus->setText(tr("Choose at least one baud rate and one parity to scan."));
        return;
    }
    startScan(plan);
}

void Search::on_pushButton_fullScan_clicked()
{
    if (searchSetStop)
        return;
    // Over a server's line only the IDs can be tried, whichever scan is chosen.
    startScan(serverSetsLine() ? ScanPlan::idsOnly(QuickScanOptions::on(lineInForce),
                                                   ScanSetting::of(Window.ComboBox_baudRate->currentIndex(),
                                                                   Window.ComboBox_dataFrame->currentIndex()))
                               : ScanPlan::full(fullScanTimings));
}

void Search::startScan(const ScanPlan &plan)
{
    const auto line = chosenLine();
    if (!line)
        return;
    searchSetStop = true;
    rowCount = 0;
    listed.clear();
    for (int row = Window.tableWidget->rowCount() - 1; row >= 0; --row)
        Window.tableWidget->removeRow(row);
    Window.pushButton_search->setText(tr("Stop"));
    setScanControlsEnabled(false);
    Window.label_scanStatus->clear();

    idsOnly = serverSetsLine();
    // The last scan's thread has quit, or is about to: it must be finished before it can start.
    thread.wait();
    searchThread.setPort(*line);
    searchThread.setPlan(plan);
    scanClock.start();
    thread.start();
}

void Search::on_pushButton_connect_clicked()
{
    const auto line = chosenLine();
    if (!line)
        return;
    lastConnectInfo = ConnectInfo{Window.spinBox_deviceID->value(), *line, Window.ComboBox_baudRate->currentIndex(),
                                  Window.ComboBox_dataFrame->currentIndex()};
    emit serialPortInfoSignal(*lastConnectInfo);
    close();
}

void Search::on_pushButton_watchAll_clicked()
{
    if (searchSetStop) {
        // The scan stops within a probe, and the watch follows.
        watchAfterScan = true;
        searchThread.close();
        return;
    }
    QTableWidget *table = Window.tableWidget;
    QVector<int> rows;
    for (const QModelIndex &index : table->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty())
        for (int row = 0; row < table->rowCount(); ++row)
            rows << row;
    std::sort(rows.begin(), rows.end());
    LineFile::Line line{Window.ComboBox_port->currentText().trimmed(), {}};
    for (const int row : std::as_const(rows)) {
        bool isNumber = false;
        const int id = cellText(row, idColumn).toInt(&isNumber);
        const int baudIndex = int(baudRate.indexOf(cellText(row, baudColumn)));
        const int frameIndex = int(dataFrame.indexOf(cellText(row, frameColumn)));
        if (isNumber && baudIndex >= 0 && frameIndex >= 0)
            line.devices.append(ConnectInfo{id, line.portName, baudIndex, frameIndex});
    }
    if (line.devices.isEmpty())
        return;
    emit watchRequested(line);
}

bool Search::isChosen() const
{
    return idChosen || portChosen || Window.tableWidget->selectionModel()->hasSelection();
}

void Search::connectChosen()
{
    if (!searchSetStop) {
        on_pushButton_connect_clicked();
        return;
    }
    // The scan stops within a probe, and the connection follows.
    connectAfterScan = true;
    searchThread.close();
}

void Search::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (isChosen())
        connectChosen();
}

void Search::showProgress(int value)
{
    Window.progressBar->setValue(value);
}

void Search::showStatus(const ScanStatus &status)
{
    const QString dot = QString(" %1 ").arg(QChar(0x00B7));
    const QString trying = idsOnly ? tr("ID %1 at the server's line").arg(status.id)
                                   : tr("ID %1 at %2 %3")
                                         .arg(status.id)
                                         .arg(status.setting.baudRate)
                                         .arg(dataFrame.value(status.setting.dataFrameIndex()));
    Window.label_scanStatus->setText(trying + dot + foundText() + dot +
                                     tr("%1 left").arg(minutesAndSeconds(status.msLeft)));
}

QString Search::foundText() const
{
    if (rowCount == 0)
        return tr("no device found");
    return rowCount == 1 ? tr("1 device found") : tr("%1 devices found").arg(rowCount);
}

void Search::initInterface()
{
    searchSetStop = false;
    Window.pushButton_search->setText(tr("Search"));
    setScanControlsEnabled(true);
    if (scanClock.isValid())
        Window.label_scanStatus->setText(tr("%1 in %2").arg(foundText(), minutesAndSeconds(scanClock.elapsed())) +
                                         (idsOnly ? tr("; only IDs were tried: the server sets the line's baud "
                                                       "rate and frame")
                                                  : QString()));
    if (std::exchange(connectAfterScan, false))
        on_pushButton_connect_clicked();
    if (std::exchange(watchAfterScan, false))
        on_pushButton_watchAll_clicked();
}

void Search::setScanControlsEnabled(bool enabled)
{
    // The ID, the table, Stop and Cancel stay usable during a scan.
    Window.ComboBox_port->setEnabled(enabled);
    Window.pushButton_refresh->setEnabled(enabled);
    Window.ComboBox_baudRate->setEnabled(enabled);
    Window.ComboBox_dataFrame->setEnabled(enabled);
    Window.groupBox_3->setEnabled(enabled);
    Window.pushButton_fullScan->setEnabled(enabled);
    Window.pushButton_connect->setEnabled(enabled);
}

std::optional<QString> Search::chosenLine()
{
    QString error;
    const auto line = LineName::parse(Window.ComboBox_port->currentText(), &error);
    if (!line) {
        const QString message = tr("The port box names no line: %1").arg(error);
        Window.label_scanStatus->setText(message);
        QMessageBox::information(this, tr("Error"), message, QMessageBox::Ok);
        return std::nullopt;
    }
    return line->text();
}

bool Search::serverSetsLine() const
{
    QString error;
    const auto line = LineName::parse(Window.ComboBox_port->currentText(), &error);
    return line && line->hasFixedLine();
}

void Search::showErrorInfo(const QString &reason)
{
    // Nothing was scanned: the status says why, not what was found.
    scanClock.invalidate();
    const QString message = PortError::cantOpen(Window.ComboBox_port->currentText(), reason);
    Window.label_scanStatus->setText(message);
    QMessageBox::information(this, tr("Error"), message, QMessageBox::Ok);
}

void Search::showSearchResult(const SearchResult &record)
{
    // Indexes the tables do not hold cannot be shown or taken; such a record is no device to pick.
    if (record.baudRateIndex >= baudRate.size() || record.dataFrameIndex >= dataFrame.size())
        return;
    // A device answers in every pass whose line it understands; it is one device all the same.
    const QPair<int, QString> device{record.address, record.serialNo};
    if (listed.contains(device))
        return;
    listed.insert(device);
    ++rowCount;
    QTableWidget *table = Window.tableWidget;
    table->setRowCount(rowCount);
    const QStringList cells{QString::number(record.address), baudRate.at(record.baudRateIndex),
                            dataFrame.at(record.dataFrameIndex), record.model, record.serialNo};
    for (int column = 0; column < cells.size(); ++column) {
        auto *item = new QTableWidgetItem(cells.at(column));
        item->setTextAlignment(Qt::AlignCenter);
        table->setItem(rowCount - 1, column, item);
    }
}

void Search::getID()
{
    const int row = Window.tableWidget->currentRow();
    if (row < 0)
        return;
    // Cells can be edited: a text that is no number or no listed setting leaves its control as it is.
    bool isNumber = false;
    const int id = cellText(row, idColumn).toInt(&isNumber);
    if (isNumber)
        Window.spinBox_deviceID->setValue(id);
    const int baudIndex = baudRate.indexOf(cellText(row, baudColumn));
    if (baudIndex >= 0)
        Window.ComboBox_baudRate->setCurrentIndex(baudIndex);
    const int frameIndex = dataFrame.indexOf(cellText(row, frameColumn));
    if (frameIndex >= 0)
        Window.ComboBox_dataFrame->setCurrentIndex(frameIndex);
}

QString Search::cellText(int row, int column) const
{
    const QTableWidgetItem *item = Window.tableWidget->item(row, column);
    return item ? item->text() : QString();
}

void Search::closeEvent(QCloseEvent *event)
{
    connectAfterScan = false;
    watchAfterScan = false;
    searchThread.close();
    QDialog::closeEvent(event);
}

void Search::reject()
{
    connectAfterScan = false;
    watchAfterScan = false;
    searchThread.close();
    QDialog::reject();
}
