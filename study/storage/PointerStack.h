#pragma once
// A stack of pointers owned by the caller (saved table positions, id stacks).

#include <algorithm>
#include <vector>

template <typename T>
class PointerStack {
public:
    void push(T* value) { m_values.push_back(value); }
    // The top value, removed from the stack; nullptr when the stack is empty. The caller frees
    // the value.
    T* pop()
    {
        if (m_values.empty())
            return nullptr;
        T* value = m_values.back();
        m_values.pop_back();
        return value;
    }
    // Pops every value and returns the last one popped (the bottom), nullptr when empty.
    T* clear()
    {
        T* last = nullptr;
        while (!m_values.empty())
            last = pop();
        return last;
    }
    bool empty() const { return m_values.empty(); }
    int size() const { return static_cast<int>(m_values.size()); }
    T* top() const { return m_values.empty() ? nullptr : m_values.back(); }
    bool contains(const T* value) const
    {
        return std::find(m_values.begin(), m_values.end(), value) != m_values.end();
    }

private:
    std::vector<T*> m_values;
};
