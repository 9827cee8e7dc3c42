-- 10^6 instances of a class table made (a table with its field and the
-- class as its metatable) and dropped to the collector.
local Point = {}
Point.__index = Point
local made = 0
for i = 1, 1000000 do
  local p = setmetatable({x = 0}, Point)
  made = made + 1
end
assert(made == 1000000)
