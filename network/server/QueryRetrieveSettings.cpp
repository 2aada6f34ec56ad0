// The server's query/retrieve settings: the served folder, the move destinations and
// the cap of matches.
#include <string>

#include "network/server/DcsServerImpl.h"

namespace ZORVA {
namespace Network {

namespace {

std::string Trimmed(const DcsString& str)
{
    std::string s = str.Get() != nullptr ? str.Get() : "";
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

}  // namespace

bool DcsServer::SetQueryRetrieveFolder(const DcsString& dsFolder, bool bSearchSubfolders)
{
    if (dsFolder.IsEmpty()) return false;
    std::lock_guard<std::recursive_mutex> lock(m_pImpl->m_settingsMutex);
    m_pImpl->m_settings.queryRetrieve.strFolder = dsFolder.Get();
    m_pImpl->m_settings.queryRetrieve.bSearchSubfolders = bSearchSubfolders;
    m_pImpl->RecordChange();
    return true;
}

void DcsServer::ClearQueryRetrieveFolder()
{
    std::lock_guard<std::recursive_mutex> lock(m_pImpl->m_settingsMutex);
    m_pImpl->m_settings.queryRetrieve.strFolder.clear();
    m_pImpl->m_settings.queryRetrieve.bSearchSubfolders = false;
    m_pImpl->RecordChange();
}

bool DcsServer::AddMoveDestination(const DcsApplicationEntity& aeTitle, const DcsString& dsHost, int32_t nPort)
{
    const std::string strTitle = Trimmed(aeTitle);
    const std::string strHost = Trimmed(dsHost);
    if (strTitle.empty() || strTitle.size() > 16 || !aeTitle.IsValid() || strHost.empty() || nPort < 1 ||
        nPort > 65535) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(m_pImpl->m_settingsMutex);
    m_pImpl->m_settings.queryRetrieve.vDestinations.push_back(MoveDestination{strTitle, strHost, nPort});
    m_pImpl->RecordChange();
    return true;
}

void DcsServer::RemoveAllMoveDestinations()
{
    std::lock_guard<std::recursive_mutex> lock(m_pImpl->m_settingsMutex);
    m_pImpl->m_settings.queryRetrieve.vDestinations.clear();
    m_pImpl->RecordChange();
}

bool DcsServer::SetMaximumNumberOfMatches(uint32_t nMatches)
{
    if (nMatches == 0 || nMatches > 65535) return false;
    std::lock_guard<std::recursive_mutex> lock(m_pImpl->m_settingsMutex);
    m_pImpl->m_settings.queryRetrieve.nMaximumMatches = nMatches;
    m_pImpl->RecordChange();
    return true;
}

uint32_t DcsServer::GetMaximumNumberOfMatches() const
{
    std::lock_guard<std::recursive_mutex> lock(m_pImpl->m_settingsMutex);
    return m_pImpl->m_settings.queryRetrieve.nMaximumMatches;
}

}  // namespace Network
}  // namespace ZORVA
