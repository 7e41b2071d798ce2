#include "search.h"

#include "porterror.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <utility>

namespace {
enum Column { idColumn, baudColumn, frameColumn, modelColumn, serialColumn };
}

Search::Search(QWidget *parent) : QDialog(parent), searchThread(serialConnect)
{
    Window.setupUi(this);
    // Neither a single column's width nor the row header's width can be held in the form.
    Window.tableWidget->setColumnWidth(modelColumn, 178);
    Window.tableWidget->verticalHeader()->setMinimumWidth(30);
    setWindowTitle("DeviceScan");
    // Qt::Dialog keeps it a window of its own when it has a parent.
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    connect(Window.pushButton_cancel, &QPushButton::clicked, this, &Search::close);

    // The port goes along with the worker: from opening to closing only the scan thread uses it.
    serialConnect.moveToThread(&thread);
    searchThread.moveToThread(&thread);

    connect(&searchThread, &SearchThread::progressSignal, this, &Search::showProgress);
    connect(&searchThread, &SearchThread::finishSignal, this, &Search::initInterface);
    connect(&searchThread, &SearchThread::errorSignal, this, &Search::showErrorInfo);
    connect(&searchThread, &SearchThread::tableSignal, this, &Search::showSearchResult);
    // Ended from the scan thread itself, so the thread is done by the time the dialog is idle.
    connect(&searchThread, &SearchThread::finishThreadSignal, &thread, &QThread::quit, Qt::DirectConnection);
    connect(&thread, &QThread::started, &searchThread, &SearchThread::run);
    connect(Window.tableWidget, &QTableWidget::itemSelectionChanged, this, &Search::getID);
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
    // A typed name (a pseudo-terminal, a /dev/serial/by-id/... link) is not in the host's list;
    // keep it across refills so the technician need not type it again on every Connect.
    const QString typed = Window.ComboBox_port->currentText();
    Window.ComboBox_port->clear();
    portList = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &port : std::as_const(portList))
        Window.ComboBox_port->addItem(port.portName());
    if (!typed.isEmpty() && Window.ComboBox_port->findText(typed) < 0)
        Window.ComboBox_port->setEditText(typed);
}

void Search::setScanTimings(const SearchThread::Timings &timings)
{
    searchThread.setTimings(timings);
}

void Search::on_pushButton_search_clicked()
{
    if (searchSetStop)
        searchThread.close();
    else
        startScan();
}

void Search::startScan()
{
    searchSetStop = true;
    rowCount = 0;
    for (int row = Window.tableWidget->rowCount() - 1; row >= 0; --row)
        Window.tableWidget->removeRow(row);
    Window.pushButton_search->setText("Stop");
    setLineControlsEnabled(false);

    serialConnect.setPortName(Window.ComboBox_port->currentText());
    serialConnect.setDataBits(QSerialPort::Data8);
    serialConnect.setStopBits(QSerialPort::OneStop);
    // The last scan's thread has quit, or is about to: it must be finished before it can start.
    thread.wait();
    thread.start();
}

void Search::on_pushButton_connect_clicked()
{
    emit serialPortInfoSignal(ConnectInfo{Window.spinBox_deviceID->value(), Window.ComboBox_port->currentText(),
                                          Window.ComboBox_baudRate->currentIndex(),
                                          Window.ComboBox_dataFrame->currentIndex()});
    close();
}

void Search::showProgress(int value)
{
    Window.progressBar->setValue(value);
}

void Search::initInterface()
{
    searchSetStop = false;
    Window.pushButton_search->setText("Search");
    setLineControlsEnabled(true);
}

void Search::setLineControlsEnabled(bool enabled)
{
    // The ID, the table and Cancel stay usable during a scan.
    Window.ComboBox_port->setEnabled(enabled);
    Window.ComboBox_baudRate->setEnabled(enabled);
    Window.ComboBox_dataFrame->setEnabled(enabled);
    Window.pushButton_connect->setEnabled(enabled);
}

void Search::showErrorInfo(const QString &reason)
{
    QMessageBox::information(this, "Error", PortError::cantOpen(Window.ComboBox_port->currentText(), reason),
                             QMessageBox::Ok);
}

void Search::showSearchResult(const SearchResult &record)
{
    // Indexes the tables do not hold cannot be shown or taken; such a record is no device to pick.
    if (record.baudRateIndex >= baudRate.size() || record.dataFrameIndex >= dataFrame.size())
        return;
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
    searchThread.close();
    QDialog::closeEvent(event);
}

void Search::reject()
{
    searchThread.close();
    QDialog::reject();
}
