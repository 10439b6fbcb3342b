function param1() while true do end end
function use_base() return use_base() end
function default_size() local t = {} for i = 1, 1e9 do t[i] = {} end end