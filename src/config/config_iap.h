#pragma once

#include <string>
#include <utility>
#include <vector>

// One store product: the gold amount a product identifier grants.
class ConfigIAPRecord {
  public:
    ConfigIAPRecord(std::string id, std::string nameiap, int valuenumber)
        : id(std::move(id)), nameiap(std::move(nameiap)), valuenumber(valuenumber) {}

    const std::string& Id() const { return id; }
    const std::string& NameIap() const { return nameiap; }
    int ValueNumber() const { return valuenumber; }

  private:
    std::string id;
    std::string nameiap;
    int valuenumber;
};

// The fixed catalogue of the six gold products, in store order.
class ConfigIAP {
  public:
    ConfigIAP();
    const std::vector<ConfigIAPRecord>& GetAllRecord() const { return records; }

  private:
    std::vector<ConfigIAPRecord> records;
};
