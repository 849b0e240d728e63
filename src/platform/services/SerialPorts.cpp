/*
 * Collects the system name of each serial port Qt reports present, as standard strings.
 */
#include "platform/services/SerialPorts.h"

#include <QSerialPortInfo>

std::vector<std::string> ListSerialPortNames()
{
    std::vector<std::string> r;
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts()) r.push_back(p.portName().toStdString());
    return r;
}
