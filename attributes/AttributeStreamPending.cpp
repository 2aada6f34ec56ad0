// Every stream operation of the attribute manager now has its body in
// MetaInformation.cpp, DataSetReader.cpp, SequenceReader.cpp, DataSetWriter.cpp
// and ManagerFile.cpp. AttributeManager::SendOverNetwork belongs to the network
// layer, which defines it.
